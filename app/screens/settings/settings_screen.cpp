/*
 * Builds the settings page once and from then on only updates it. The constructor creates all the
 * rows, including those for a signed-in and for a signed-out user, and refresh() then fills in
 * texts and shows or hides rows whenever the controller reports a change. Taps either push a route
 * on the navigator found at that moment or start a coroutine through guarded(). The row for ad
 * privacy depends on an answer that arrives later, and the side margins follow the width of the
 * page.
 */
#include "screens/settings/settings_screen.h"

#include "desktop/elided_line.h"
#include "navigation/app_screens.h"
#include "navigation/navigator.h"
#include "screens/rewards/rewards_screen.h"
#include "screens/settings/settings_texts.h"
#include "services/ad_service.h"
#include "services/auth_service.h"
#include "services/backend_build_settings.h"
#include "state/guarded_task.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/auth/auth_back_button.h"
#include "widgets/auth/open_legal_url.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/icon_view.h"
#include "widgets/profile_avatar_button/settings_user_avatar.h"
#include "widgets/settings_list/protection_tiles.h"
#include "widgets/settings_list/settings_group.h"
#include "widgets/settings_list/settings_tile.h"
#include "widgets/text_action_button.h"
#include "widgets/toggle_switch.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

namespace SettingsGlyph {
constexpr char16_t moon = 0xe51c;
constexpr char16_t sun = 0xe518;
constexpr char16_t flag = 0xe153;
constexpr char16_t edit = 0xe3c9;
constexpr char16_t logOut = 0xe9ba;
constexpr char16_t logIn = 0xea77;
constexpr char16_t star = 0xe838;
constexpr char16_t privacy = 0xe0c6;
constexpr char16_t document = 0xe873;
constexpr char16_t ads = 0xef3a;
} // namespace SettingsGlyph

// The top byte is the alpha, which QColor::fromRgba() keeps, so it has to be FF for a solid
// colour.
constexpr QRgb settingsSlate = 0xFF64748B;
constexpr QRgb settingsIndigo = 0xFF6366F1;
// Starts the label handed to guarded() with each task this page launches; the name of the action
// follows where there is one.
const QString settingsLogPrefix = QStringLiteral("[Settings] ");

// The rounded card behind the account row.
class SettingsAccountCard final : public QWidget
{
public:
    SettingsAccountCard() { setObjectName(QStringLiteral("settings_account_header")); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppColors::pick(0xFF1E293B, 0xFFE2E8F0), 1));
        painter.setBrush(AppColors::pick(0xFF0F172A, 0xFFFFFFFF));
        // Moving the edge in by half a pixel centres the 1 px pen on a pixel row, so the border
        // stays sharp and is not cut off at the widget's edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
    }
};

// The red two-line button that starts the deletion.
class DeleteAccountButton final : public QAbstractButton
{
public:
    DeleteAccountButton()
    {
        setObjectName(QStringLiteral("settings_delete_account"));
        setText(QStringLiteral("Delete account"));
        // Only the title is the button's text; the second line exists solely in paintEvent() and
        // is not part of the accessible name.
        setAccessibleName(text());
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(52);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QColor red = QColor::fromRgba(0xFFEF4444);
        if (underMouse() || isDown()) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            // The wash under the text is the same red at 8 percent opacity, drawn only while the
            // button is hovered or pressed.
            QColor wash = red;
            wash.setAlphaF(0.08f);
            painter.setBrush(wash);
            painter.drawRoundedRect(QRectF(rect()), 12, 12);
        }
        painter.setPen(red);
        // The two lines fill 6 to 26 and 26 to 44 of the fixed height of 52; changing that height
        // means moving both rectangles.
        const QRectF top(0, 6, width(), 20);
        painter.setFont(Fonts::text(14, 700));
        painter.drawText(top, Qt::AlignCenter, text());
        painter.setFont(Fonts::text(11.5));
        painter.drawText(QRectF(0, 26, width(), 18), Qt::AlignCenter,
            QStringLiteral("Permanently erases your account and all data"));
    }
};

// A group's rows as the constructor takes them.
QList<QWidget *> settingsRows(std::initializer_list<QWidget *> rows)
{
    return QList<QWidget *>(rows);
}

} // namespace

// Creates the rows from top to bottom and connects the signals last. refresh() writes to many of
// the members without a null check, so each widget it uses has to exist before the first call near
// the end.
SettingsScreen::SettingsScreen(VorezController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(QStringLiteral("settings_screen"));
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(buildTopBar());

    m_column = new QWidget;
    m_column->setObjectName(QStringLiteral("settings_column"));
    m_columnLayout = new QVBoxLayout(m_column);
    m_columnLayout->setSpacing(0);
    m_columnLayout->addWidget(buildAccountCard());
    m_columnLayout->addSpacing(16);

    // The empty subtitle, unlike std::nullopt, marks a row whose second line refresh() fills in;
    // the log-out row does the same.
    m_rewards = new SettingsTile(
        MaterialIcons::bolt, [] { return QColor::fromRgba(0xFFFBBF24); }, QStringLiteral("Rewards"), QString(),
        std::nullopt, nullptr,
        [this] {
            if (Navigator *navigator = Navigator::of(this))
                navigator->pushRoute(RouteKind::page, new RewardsScreen(m_controller));
        });
    m_rewards->setObjectName(QStringLiteral("settings_xp_card"));
    m_planGroup = new SettingsGroup(QStringLiteral("Your plan"), settingsRows({m_rewards}));
    m_planGroup->setObjectName(QStringLiteral("settings_group_plan"));
    m_columnLayout->addWidget(m_planGroup);

    auto *protection = new SettingsGroup(QStringLiteral("Protection"), settingsRows({makeProtectionTiles()}));
    protection->setObjectName(QStringLiteral("settings_group_protection"));
    m_columnLayout->addSpacing(20);
    m_columnLayout->addWidget(protection);

    m_darkSwitch = new ToggleSwitch;
    m_darkSwitch->setObjectName(QStringLiteral("settings_dark_mode_switch"));
    m_darkSwitch->setAccessibleName(QStringLiteral("Dark mode"));
    m_darkSwitch->setOnTrackColor(QColor::fromRgba(settingsIndigo));
    // Listens to clicked, which setChecked() does not emit, so refresh() can set the switch from
    // the state without starting another toggle. With toggled, each refresh that changes the
    // switch would call the controller again.
    connect(m_darkSwitch, &QAbstractButton::clicked, this, [this](bool checked) {
        guarded(m_controller.toggleDarkMode(checked), settingsLogPrefix + QStringLiteral("dark mode: "));
    });
    m_darkMode = new SettingsTile(
        SettingsGlyph::moon, [] { return QColor::fromRgba(settingsIndigo); }, QStringLiteral("Dark mode"), std::nullopt,
        std::nullopt, m_darkSwitch);
    m_darkMode->setObjectName(QStringLiteral("settings_dark_mode"));
    auto *goals = new SettingsTile(
        SettingsGlyph::flag, [] { return QColor::fromRgba(0xFF00D2FF); }, QStringLiteral("Change your goals"),
        QStringLiteral("Redo the questions from setup"), std::nullopt, nullptr,
        [this] {
            if (Navigator *navigator = Navigator::of(this))
                navigator->pushRoute(RouteKind::page, AppScreens::onboarding());
        });
    goals->setObjectName(QStringLiteral("settings_change_goals"));
    auto *preferences = new SettingsGroup(QStringLiteral("Preferences"), settingsRows({m_darkMode, goals}));
    m_columnLayout->addSpacing(20);
    m_columnLayout->addWidget(preferences);

    m_editName = new SettingsTile(
        SettingsGlyph::edit, [] { return QColor::fromRgba(settingsSlate); }, QStringLiteral("Edit name"), std::nullopt,
        std::nullopt, nullptr,
        [this] { guarded(showEditProfileDialog(), settingsLogPrefix + QStringLiteral("edit name: ")); });
    m_editName->setObjectName(QStringLiteral("settings_edit_name"));
    m_logOut = new SettingsTile(
        SettingsGlyph::logOut, [] { return QColor::fromRgba(settingsSlate); }, QStringLiteral("Log out"), QString(),
        std::nullopt, nullptr, [this] { guarded(logOut(), settingsLogPrefix + QStringLiteral("log out: ")); });
    m_logOut->setObjectName(QStringLiteral("settings_log_out"));
    m_signIn = new SettingsTile(
        SettingsGlyph::logIn, [] { return QColor::fromRgba(0xFF0066FF); }, QStringLiteral("Sign in"),
        QStringLiteral("Keep your XP and streak on every device"), std::nullopt, nullptr, [this] { openSignIn(); });
    m_signIn->setObjectName(QStringLiteral("settings_sign_in"));
    // The three rows are never shown together: refresh() shows the first two for a signed-in user
    // and the last one otherwise.
    auto *account = new SettingsGroup(QStringLiteral("Account"), settingsRows({m_editName, m_logOut, m_signIn}));
    m_columnLayout->addSpacing(20);
    m_columnLayout->addWidget(account);

    m_adPrivacy = new SettingsTile(
        SettingsGlyph::ads, [] { return QColor::fromRgba(settingsSlate); }, QStringLiteral("Ad privacy choices"),
        std::nullopt, std::nullopt, nullptr,
        [] {
            guarded(AdService::instance().showPrivacyOptions(), settingsLogPrefix + QStringLiteral("ad privacy: "));
        });
    m_adPrivacy->setObjectName(QStringLiteral("settings_ad_privacy"));
    // Stays hidden until askAdPrivacy() learns that the choices are required, so the row does not
    // appear and vanish again while the answer is pending.
    m_adPrivacy->hide();
    const QString store
        = backend_build_settings::storePageHost() + QStringLiteral("/store/apps/details?id=com.orvindale.app");
    auto *about = new SettingsGroup(QStringLiteral("About"),
        settingsRows({linkTile(SettingsGlyph::star, 0xFF10B981, QStringLiteral("Rate Stellwick on Google Play"), store,
                          QStringLiteral("settings_rate")),
            linkTile(SettingsGlyph::privacy, settingsSlate, QStringLiteral("Privacy policy"),
                legalAddress(QStringLiteral("/privacy")), QStringLiteral("settings_privacy")),
            linkTile(SettingsGlyph::document, settingsSlate, QStringLiteral("Terms of service"),
                legalAddress(QStringLiteral("/terms")), QStringLiteral("settings_terms")),
            m_adPrivacy}));
    m_columnLayout->addSpacing(20);
    m_columnLayout->addWidget(about);
    m_columnLayout->addWidget(buildDeleteButton());
    m_columnLayout->addSpacing(38);
    // Takes up the spare height in a tall window, so the groups stay packed at the top instead of
    // being spread out.
    m_columnLayout->addStretch(1);

    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("settings_scroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The column follows the width of the viewport, so the content only scrolls vertically and the
    // side margins are measured against the real width.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setWidget(m_column);
    // setWidget() switches the automatic background on for the widget it takes, so this has to
    // come after that call. Otherwise the column would cover the background that paintEvent()
    // draws.
    m_column->setAutoFillBackground(false);
    page->addWidget(m_scroll, 1);

    connect(&m_controller, &ChangeNotifier::changed, this, &SettingsScreen::refresh);
    // A theme change needs a repaint here, as paintEvent() asks for the background colour each
    // time; the empty qOverload picks the update() without arguments.
    connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
    // Nothing has been signalled yet, so the first texts, visibilities and margins are set by
    // hand.
    refresh();
    placeColumn();
    guarded(askAdPrivacy(), settingsLogPrefix + QStringLiteral("ad privacy: "));
}

// Asks the ad service once, when the page is built. A "no" and an error have the same outcome: the
// row stays hidden.
QCoro::Task<void> SettingsScreen::askAdPrivacy()
{
    const QPointer<SettingsScreen> self(this);
    bool required = false;
    try {
        auto asking = AdService::instance().isPrivacyOptionsRequired();
        required = co_await std::move(asking);
    } catch (const std::exception &) {
        // Without an ads client (the desktop) there are no privacy options to offer.
        co_return;
    }
    // The page may have been destroyed during the wait, and m_adPrivacy is one of its members, so
    // the guard is tested first.
    if (self && required)
        m_adPrivacy->show();
}

QWidget *SettingsScreen::buildTopBar()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("settings_top_bar"));
    bar->setFixedHeight(56);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 16, 0);
    row->setSpacing(4);
    auto *back = new AuthBackButton([this] {
        // Closes the route that holds this page, whatever lies on top of it, and does nothing when
        // the page is in no navigator.
        Navigator *navigator = Navigator::of(this);
        if (Route *route = navigator ? navigator->routeOf(this) : nullptr)
            navigator->removeRoute(route);
    });
    back->setObjectName(QStringLiteral("settings_back"));
    row->addWidget(back);
    row->addWidget(new DeskTextLabel(QStringLiteral("Settings"), Fonts::text(18, 900), &Desk::text), 1);
    return bar;
}

// Creates the card with placeholder content; the picture, the two lines and the button text get
// their real values in refresh().
QWidget *SettingsScreen::buildAccountCard()
{
    auto *card = new SettingsAccountCard;
    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(14);
    m_avatar = new SettingsUserAvatar({}, 52);
    row->addWidget(m_avatar, 0, Qt::AlignVCenter);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    m_name = new ElidedLine(Fonts::text(16, 700), &Desk::text);
    m_name->setObjectName(QStringLiteral("settings_display_name"));
    m_accountLine = new ElidedLine(Fonts::text(13), &Desk::mutedText);
    m_accountLine->setObjectName(QStringLiteral("settings_account_line"));
    // A long name or address is cut instead of pushing the Edit button out of the card.
    for (ElidedLine *line : {m_name, m_accountLine})
        line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    lines->addWidget(m_name);
    lines->addWidget(m_accountLine);
    // The stretch gives the two lines the width left over by the picture and the button, and their
    // Ignored policy keeps the length of the text out of that sum.
    row->addLayout(lines, 1);
    m_editButton = new TextActionButton(QStringLiteral("Edit"));
    m_editButton->setObjectName(QStringLiteral("settings_edit_profile"));
    connect(m_editButton, &QAbstractButton::clicked, this, [this] {
        // The button has two jobs, and the user is checked at the click, by the same test that
        // refresh() uses to choose between "Edit" and "Sign in".
        if (m_controller.user())
            guarded(showEditProfileDialog(), settingsLogPrefix + QStringLiteral("edit name: "));
        else
            openSignIn();
    });
    row->addWidget(m_editButton, 0, Qt::AlignVCenter);
    return card;
}

// Wraps the button in a block whose top margin is the gap above it, so hiding m_deleteBlock for a
// signed-out user removes the gap as well.
QWidget *SettingsScreen::buildDeleteButton()
{
    m_deleteBlock = new QWidget;
    auto *column = new QVBoxLayout(m_deleteBlock);
    column->setContentsMargins(0, 20, 0, 0);
    auto *button = new DeleteAccountButton;
    connect(button, &QAbstractButton::clicked, this,
        [this] { guarded(confirmDeleteAccount(), settingsLogPrefix + QStringLiteral("delete account: ")); });
    column->addWidget(button, 0, Qt::AlignHCenter);
    // A centred item is not stretched, and QAbstractButton reports no size for text that a
    // subclass paints, so the width has to be given here.
    button->setMinimumWidth(300);
    return m_deleteBlock;
}

SettingsTile *SettingsScreen::linkTile(
    char16_t icon, QRgb color, const QString &title, const QString &address, const QString &key)
{
    auto *trailing = new IconView(MaterialIcons::openInNew, 18, Desk::mutedText());
    // Lets a click on the icon reach the tile beneath it, so the whole row acts as one link.
    trailing->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The lambdas copy the colour and the address, because they run long after the parameters of
    // this call are gone.
    auto *tile = new SettingsTile(
        icon, [color] { return QColor::fromRgba(color); }, title, std::nullopt, std::nullopt, trailing,
        [this, address] { guarded(openLegalUrl(this, address), settingsLogPrefix); });
    tile->setObjectName(key);
    return tile;
}

// Serves both the button on the account card and the "Sign in" row; without a navigator the tap
// has no effect.
void SettingsScreen::openSignIn()
{
    Navigator *navigator = Navigator::of(this);
    if (navigator)
        navigator->pushRoute(RouteKind::page, AppScreens::auth(AppScreens::AuthForm::signIn, {}));
}

// Reads the state anew on each change and writes it into the existing widgets. It must not cause
// another change signal, or it would call itself again.
void SettingsScreen::refresh()
{
    const std::optional<UserProfile> user = m_controller.user();
    const AuthService &auth = AuthService::instance();
    const bool signedIn = user.has_value();
    AvatarIdentity identity = AvatarIdentity::of(m_controller);
    // The picture gets the same name as the line beside it, including the default name when the
    // profile has none.
    identity.name = SettingsTexts::displayName(user);
    m_avatar->setIdentity(identity);
    m_name->setText(SettingsTexts::displayName(user));
    m_accountLine->setText(SettingsTexts::accountLine(user));
    m_editButton->setText(signedIn ? QStringLiteral("Edit") : QStringLiteral("Sign in"));
    m_editButton->setAccessibleName(m_editButton->text());
    // "Sign in" is wider than "Edit", so the layout is told to ask the button for its size again.
    m_editButton->updateGeometry();

    m_planGroup->setVisible(signedIn);
    // The level follows the lifetime XP, while the balance is only what is left to spend; the two
    // are passed separately for that reason.
    m_rewards->setSubtitle(SettingsTexts::rewardsSubtitle(m_controller.xpBalance(), m_controller.xpLifetime()));

    const bool dark = m_controller.isDarkMode();
    m_darkSwitch->setChecked(dark);
    m_darkMode->setIcon(dark ? SettingsGlyph::moon : SettingsGlyph::sun);

    m_editName->setVisible(signedIn);
    m_logOut->setVisible(signedIn);
    m_logOut->setSubtitle(SettingsTexts::logOutSubtitle(user, auth.isGoogleUser()));
    m_signIn->setVisible(!signedIn);
    m_deleteBlock->setVisible(signedIn);
}

int SettingsScreen::sideMargin() const
{
    return SettingsTexts::sidePadding(width());
}

// Only the side margins depend on the width; the 12 px above and below are fixed. The constructor
// calls this once, and each resize calls it again.
void SettingsScreen::placeColumn()
{
    const int side = sideMargin();
    m_columnLayout->setContentsMargins(side, 12, side, 12);
}

void SettingsScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // width() already holds the new size when this event arrives, so the margins match the resized
    // page.
    placeColumn();
}

// Paints the background for the whole page; the viewport and the column do not fill theirs, so
// this colour shows through behind the rows.
void SettingsScreen::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Desk::pageBackground());
}

// Tells whether a navigator still holds a route for this page. The object alone is no proof of
// that, so confirmDeleteAccount() asks here before it reports a failure.
bool SettingsScreen::isShown() const
{
    const Navigator *navigator = Navigator::of(this);
    return navigator && navigator->routeOf(this);
}
