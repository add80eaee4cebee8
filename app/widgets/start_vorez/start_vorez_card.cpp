/*
 * Shows the quick-start card and takes a tap on its main button through confirmation to a running
 * session. All parts are built once; refresh then picks a flavour from the controller's state and
 * shows, hides and fills the parts to match. Taps on the chips write to the controller and come
 * back to the card through its changed signal. The two starts are coroutines that share the static
 * flag s_starting, wait for a dialog and then for SessionStartGate, and call the controller last.
 */
#include "widgets/start_vorez/start_vorez_card.h"

#include "debug_log.h"
#include "navigation/navigator.h"
#include "platform/block_all_offer.h"
#include "screens/allowed_apps/allowed_apps_screen.h"
#include "screens/session_setup/session_start_gate.h"
#include "state/guarded_task.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/accent.h"
#include "widgets/custom_button.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/icon_view.h"
#include "widgets/phone_only_confirm_dialog.h"
#include "widgets/start_vorez/commitment_dialog.h"
#include "widgets/start_vorez/start_length_sheet.h"
#include "widgets/start_vorez/start_vorez_parts.h"
#include "widgets/start_vorez/start_vorez_texts.h"
#include "widgets/text_action_button.h"

#include <memory>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Minutes, in the order of the first three chips. The loops over the chips and the size of m_chips
// count on exactly three presets plus the custom chip, so change them together.
constexpr std::array<int, 3> startPresets{30, 60, 120};
constexpr char16_t startCameraGlyph = 0xe412;
constexpr char16_t startCardGlyph = 0xe870;
// The leading FF is the alpha: tiles are painted through QColor::fromRgba, which would make a
// colour without it transparent.
constexpr QRgb startGreyTile = 0xFF64748B;

// Keeps the order of the controller's list, which decides whose icons and names come first in the
// row.
QList<AppInfo> startBlockedApps(const VorezController &controller)
{
    QList<AppInfo> blocked;
    for (const AppInfo &app : controller.apps()) {
        if (app.isBlocked)
            blocked.append(app);
    }
    return blocked;
}

// A session that is still stored but no longer effectively active does not hold back a new start.
bool startSessionRunning(const VorezController &controller)
{
    return controller.activeSession() && controller.activeSession()->isEffectivelyActive();
}

// The amber box of a block-all session's strictness.
class StartStrictNote final : public QWidget
{
public:
    StartStrictNote()
    {
        setObjectName(u"phone_only_strict_note"_s);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(8);
        row->addWidget(new IconView(MaterialIcons::lock, 16, QColor::fromRgba(Accent::amber)));
        auto *text = new DeskTextLabel(u"Strict: it can't be ended early"_s, Fonts::text(13, 600), &Desk::amberText);
        text->setTextFormat(Qt::PlainText);
        row->addWidget(text, 1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = QColor::fromRgba(Accent::amber);
        fill.setAlphaF(0.12);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 12, 12);
    }
};

} // namespace

StartVorezCard::StartVorezCard(VorezController &controller, std::function<void()> onOpenSetup, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_onOpenSetup(std::move(onOpenSetup))
{
    setObjectName(u"start_vorez_card"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 14);
    column->setSpacing(12);
    auto *title = new DeskTextLabel(u"Start a vorez session"_s, Fonts::text(17, 800), &Desk::text);
    title->setTextFormat(Qt::PlainText);
    column->addWidget(title);

    // The boxes are made without a parent and become the card's children when added to its layout.
    // That must happen before refresh calls setVisible, which would open a parentless widget as a
    // window of its own.
    m_empty = buildEmptyBox();
    column->addWidget(m_empty);
    m_appsRow = new StartInsetRow(u"Edit"_s, u"start_apps_edit"_s);
    m_appsRow->setObjectName(u"start_apps_row"_s);
    connect(m_appsRow->button(), &QAbstractButton::clicked, this, [this] {
        if (m_onOpenSetup)
            m_onOpenSetup();
    });
    column->addWidget(m_appsRow);
    m_phoneOnlyRow = new StartInsetRow(u"View"_s, u"phone_only_view_apps"_s);
    m_phoneOnlyRow->setObjectName(u"phone_only_row"_s);
    connect(m_phoneOnlyRow->button(), &QAbstractButton::clicked, this, &StartVorezCard::openAllowedApps);
    column->addWidget(m_phoneOnlyRow);
    m_strictNote = new StartStrictNote;
    column->addWidget(m_strictNote);
    m_lengthBox = buildLengthChips();
    column->addWidget(m_lengthBox);

    m_main = new CustomButton(
        QString(), [this] { pressMain(); }, MaterialIcons::lock);
    m_main->setObjectName(u"start_vorez_button"_s);
    column->addWidget(m_main);
    m_moreOptions = new TextActionButton(u"More options: activity, strict mode"_s);
    m_moreOptions->setObjectName(u"start_more_options"_s);
    connect(m_moreOptions, &QAbstractButton::clicked, this, [this] {
        if (m_onOpenSetup)
            m_onOpenSetup();
    });
    column->addWidget(m_moreOptions, 0, Qt::AlignHCenter);

    connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
    connect(&m_controller, &ChangeNotifier::changed, this, &StartVorezCard::refresh);
    // Comes last because refresh uses all the parts made above without null checks. It also gives
    // the chips and the main button their first labels.
    refresh();
}

QWidget *StartVorezCard::buildEmptyBox()
{
    auto *box = new DashedBox;
    box->setObjectName(u"start_apps_empty"_s);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(12);
    auto *plus = new IconView(MaterialIcons::add, 22, QColor::fromRgba(Accent::blue));
    plus->setFixedSize(40, 40);
    row->addWidget(plus, 0, Qt::AlignTop);
    auto *text = new DeskTextLabel(u"No apps picked yet. Choose the ones that pull you away. You only do this once."_s,
        Fonts::text(13.5), &Desk::mutedText);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    row->addWidget(text, 1);
    return box;
}

QWidget *StartVorezCard::buildLengthChips()
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *label = new DeskTextLabel(u"How long"_s, Fonts::text(13, 700), &Desk::mutedText);
    label->setTextFormat(Qt::PlainText);
    column->addWidget(label);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    // Chips 0 to 2 match startPresets by index and chip 3 is the custom one; refreshChips relies
    // on the same places. The preset is captured by value since it ends with the loop pass.
    for (int index = 0; index < 4; ++index) {
        auto *chip = new StartLengthChip;
        if (index < 3) {
            const int preset = startPresets.at(index);
            chip->setObjectName(u"start_chip_"_s + QString::number(preset));
            connect(chip, &QAbstractButton::clicked, this, [this, preset] { setMinutes(preset); });
        } else {
            chip->setObjectName(u"start_chip_custom"_s);
            connect(chip, &QAbstractButton::clicked, this, &StartVorezCard::pickCustom);
        }
        row->addWidget(chip, 1);
        m_chips.at(index) = chip;
    }
    column->addLayout(row);
    return box;
}

QString StartVorezCard::chipLabel(int minutes)
{
    return StartVorezTexts::chipLabel(minutes);
}

int StartVorezCard::minutes() const
{
    return m_controller.quickStartSettings().durationMinutes;
}

// Derives everything shown from the controller, so it can run at any time and repeatedly. The
// block-all offer wins over picked apps: with it, the phoneOnly flavour shows even if five apps
// are blocked. Without it, an empty block list asks for apps first and hides the length and the
// extra options. The flavour stored here also decides what the main button does.
void StartVorezCard::refresh()
{
    const QList<AppInfo> blocked = startBlockedApps(m_controller);
    if (BlockAllOffer::offered())
        m_flavour = Flavour::phoneOnly;
    else
        m_flavour = blocked.isEmpty() ? Flavour::empty : Flavour::apps;
    m_empty->setVisible(m_flavour == Flavour::empty);
    m_appsRow->setVisible(m_flavour == Flavour::apps);
    m_phoneOnlyRow->setVisible(m_flavour == Flavour::phoneOnly);
    m_strictNote->setVisible(m_flavour == Flavour::phoneOnly);
    m_lengthBox->setVisible(m_flavour != Flavour::empty);
    m_moreOptions->setVisible(m_flavour == Flavour::apps);
    QString label;
    char16_t glyph = MaterialIcons::lock;
    switch (m_flavour) {
    case Flavour::empty:
        label = u"Choose apps to block"_s;
        glyph = MaterialIcons::apps;
        break;
    case Flavour::apps:
        refreshAppsRow();
        label = StartVorezTexts::blockAppsLabel(int(blocked.size()), minutes());
        break;
    case Flavour::phoneOnly:
        refreshPhoneOnlyRow();
        label = StartVorezTexts::blockAllLabel(minutes());
        break;
    }
    m_main->setGlyph(glyph);
    // The controller may notify for changes that leave the label as it is; those skip the new
    // layout.
    if (m_main->text() != label) {
        m_main->setText(label);
        m_main->setAccessibleName(label);
        m_main->setToolTip(label);
        m_main->updateGeometry();
    }
    if (m_flavour != Flavour::empty)
        refreshChips();
}

void StartVorezCard::refreshAppsRow()
{
    const QList<AppInfo> blocked = startBlockedApps(m_controller);
    const auto iconTile = [](const AppInfo &app) { return StartTile{app.packageName, app.iconEmoji}; };
    QList<StartTile> tiles;
    // Up to three apps show their own icons. From four on there are two icons and a count of the
    // rest, so the row stays at three tiles: five apps give two icons and "+3".
    if (blocked.size() <= 3) {
        for (const AppInfo &app : blocked)
            tiles.append(iconTile(app));
    } else {
        tiles = {iconTile(blocked.at(0)), iconTile(blocked.at(1)),
            StartTile{.color = startGreyTile, .text = u"+%1"_s.arg(blocked.size() - 2)}};
    }
    m_appsRow->setTiles(tiles);
    QStringList names;
    for (const AppInfo &app : blocked)
        names.append(app.name);
    m_appsRow->setTexts(StartVorezTexts::appsRowTitle(int(blocked.size())), StartVorezTexts::appsRowSubtitle(names));
}

void StartVorezCard::refreshPhoneOnlyRow()
{
    const int payApps = int(m_controller.essentialApps().payments.size());
    const int allowed = int(m_controller.phoneOnlyAllowedPackages().size());
    QList<StartTile> tiles{StartTile{.glyph = MaterialIcons::phone, .color = Accent::green},
        StartTile{.glyph = startCameraGlyph, .color = startGreyTile}};
    // The card tile appears only if there is a payment app among the essential ones; otherwise the
    // row has two tiles.
    if (payApps >= 1)
        tiles.append(StartTile{.glyph = startCardGlyph, .color = Accent::blue});
    m_phoneOnlyRow->setTiles(tiles);
    m_phoneOnlyRow->setTexts(u"Only essentials open"_s, StartVorezTexts::phoneOnlySubtitle(payApps, allowed));
}

// Marks one chip as selected. A length of 60 selects the second and leaves the last as a plain
// "Custom"; 45 matches no preset, so the last chip is selected and shows that length with a
// pencil.
void StartVorezCard::refreshChips()
{
    const int length = minutes();
    bool preset = false;
    for (int index = 0; index < 3; ++index) {
        const bool selected = length == startPresets.at(index);
        preset = preset || selected;
        m_chips.at(index)->setChip(chipLabel(startPresets.at(index)), selected, false);
    }
    if (preset)
        m_chips.at(3)->setChip(u"Custom"_s, false, false);
    else
        m_chips.at(3)->setChip(chipLabel(length), true, true);
}

// Acts on the flavour of the last refresh, which is the one the button's label was written for.
// The starts still check the state again themselves.
void StartVorezCard::pressMain()
{
    switch (m_flavour) {
    case Flavour::empty:
        if (m_onOpenSetup)
            m_onOpenSetup();
        return;
    case Flavour::apps:
        guarded(startApps(), u"[StartVorezCard] start: "_s);
        return;
    case Flavour::phoneOnly:
        guarded(startPhoneOnly(), u"[StartVorezCard] start: "_s);
        return;
    }
}

// Does not touch the chips: they follow in refresh, once the controller signals the change.
void StartVorezCard::setMinutes(int minutes)
{
    guarded(m_controller.setQuickStartMinutes(minutes), u"[StartVorezCard] length: "_s);
}

void StartVorezCard::pickCustom()
{
    const QPointer<StartVorezCard> self(this);
    // The lambda captures nothing and takes the card and the start value as parameters, because
    // parameters are kept in the coroutine's frame while captures would end with the lambda
    // object. The QPointer turns null if the card is deleted while the sheet is open, and the
    // picked value is then dropped.
    guarded(
        [](QPointer<StartVorezCard> card, int start) -> QCoro::Task<void> {
            auto picking = StartLengthSheet::show(card, start);
            const std::optional<int> picked = co_await picking;
            if (card && picked)
                card->setMinutes(*picked);
        }(self, StartVorezTexts::pickerStart(minutes())),
        u"[StartVorezCard] custom length: "_s);
}

void StartVorezCard::openAllowedApps()
{
    if (Navigator *navigator = Navigator::of(this))
        navigator->pushRoute(RouteKind::page, new AllowedAppsScreen(m_controller));
}

// Checks that nothing is starting or running, confirms, asks the gate and then starts. The block
// list is read anew, and an empty one leads to the setup instead. The list and settings are local
// copies, so the session gets the length and apps that the dialog showed even if the controller's
// settings change during the wait.
QCoro::Task<void> StartVorezCard::startApps()
{
    if (s_starting || startSessionRunning(m_controller))
        co_return;
    const QList<AppInfo> blocked = startBlockedApps(m_controller);
    if (blocked.isEmpty()) {
        if (m_onOpenSetup)
            m_onOpenSetup();
        co_return;
    }
    const QuickStartSettings settings = m_controller.quickStartSettings();
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        co_return;
    // Set after the early returns, which therefore need not clear it, and before the first
    // co_await. With no wait between the check and this line, a second tap finds the flag already
    // set.
    s_starting = true;
    const QPointer<StartVorezCard> self(this);
    // After a wait the card may be gone, and m_controller could not be reached through it. This
    // reference lives in the coroutine's frame, but the controller itself must outlive the start.
    VorezController &controller = m_controller;
    try {
        // Shared between the dialog's callback and this coroutine, so the flag stays valid
        // whichever of them ends first. It stays false unless the callback ran.
        auto confirmed = std::make_shared<bool>(false);
        auto *dialog = new CommitmentDialog(settings.durationMinutes, int(blocked.size()), settings.activityType,
            settings.learningTopic, [confirmed] { *confirmed = true; });
        auto showing = navigator->showDialog(dialog, {.dismissible = false});
        co_await showing;
        if (!*confirmed || !self) {
            s_starting = false;
            co_return;
        }
        // From here on the code uses just locals and the static flag, so it does not need the card
        // any more.
        auto asking = SessionStartGate::ask(controller);
        if (!co_await asking) {
            s_starting = false;
            co_return;
        }
        QStringList packages;
        for (const AppInfo &app : blocked)
            packages.append(app.packageName);
        auto starting = controller.startSession(settings.activityType, packages, settings.durationMinutes,
            settings.mode, settings.learningTopic, true, false);
        co_await starting;
    } catch (const std::exception &error) {
        debugLog(u"[StartVorezCard] start failed: "_s + QString::fromUtf8(error.what()));
    }
    // Reached after success and after a caught failure alike. The flag is shared by all cards, so
    // an exit that left it set would block later starts in the whole process; a new return after
    // the flag is set must clear it too.
    s_starting = false;
}

// Same order as startApps, but with no app list to check, and the card must still exist after both
// waits. The length is read once, so the confirmed length is the one that starts.
QCoro::Task<void> StartVorezCard::startPhoneOnly()
{
    if (s_starting || startSessionRunning(m_controller))
        co_return;
    s_starting = true;
    const int length = minutes();
    const QPointer<StartVorezCard> self(this);
    VorezController &controller = m_controller;
    try {
        auto confirming = PhoneOnlyConfirmDialog::show(this, length);
        if (!co_await confirming || !self) {
            s_starting = false;
            co_return;
        }
        auto asking = SessionStartGate::ask(controller);
        if (!co_await asking || !self) {
            s_starting = false;
            co_return;
        }
        auto starting = controller.startPhoneOnlyMode(length);
        co_await starting;
    } catch (const std::exception &error) {
        debugLog(u"[StartVorezCard] start failed: "_s + QString::fromUtf8(error.what()));
    }
    s_starting = false;
}

void StartVorezCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Desk::hairline(), 1));
    painter.setBrush(Desk::surface());
    // The half-pixel inset keeps the 1 px outline inside the widget: at a width of 300 the path
    // runs from 0.5 to 299.5 and the stroke from 0 to 300.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
}
