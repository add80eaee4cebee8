/*
 * Shows the user's allowed apps, the phone and camera, and the payment apps in three cards that
 * follow the controller. The constructor builds the fixed frame and the empty cards, then each
 * change signal leads to refresh(), which runs one rebuild for the user's apps and one for the
 * essentials. Each rebuild compares the controller's present data with what it last showed and
 * returns early when they match, so unrelated changes leave the widgets alone. Adding and removing
 * go to the controller, and the rows change when it next signals, not in the click handlers.
 */
#include "screens/allowed_apps/allowed_apps_screen.h"

#include "navigation/navigator.h"
#include "screens/allowed_apps/allowed_apps_parts.h"
#include "screens/session_setup/setup_parts.h"
#include "state/guarded_task.h"
#include "state/vorez_controller.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/accent.h"
#include "widgets/allow_apps/allow_apps_sheet.h"
#include "widgets/app_icon.h"
#include "widgets/centred_scroll.h"
#include "widgets/desk/desk.h"
#include "widgets/glyph_button.h"
#include "widgets/icon_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr char16_t allowedRemoveGlyph = 0xe15d;
constexpr char16_t allowedCameraGlyph = 0xe412;

// A glyph on a tinted rounded square, for rows without an icon.
class AllowedGlyphTile final : public QWidget
{
public:
    AllowedGlyphTile(char16_t glyph, QRgb color)
        : m_glyph(glyph)
        , m_color(color)
    {
        // The same 36 as the app icons, so names line up whether a row has an icon or a tile.
        setFixedSize(36, 36);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor tint = QColor::fromRgba(m_color);
        // Replaces the colour's own alpha, giving a 15% tint behind the glyph, which is painted in
        // the unchanged colour.
        tint.setAlphaF(0.15);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(QRectF(rect()), 9, 9);
        MaterialIcons::paint(painter, QRectF(rect()), m_glyph, 20, QColor::fromRgba(m_color));
    }

private:
    char16_t m_glyph;
    QRgb m_color;
};

// Gives a copy of the first app with this package name, or none when the controller's list does
// not hold it; yourAppRow() then falls back to the package name.
std::optional<AppInfo> allowedAppOf(const VorezController &controller, const QString &package)
{
    for (const AppInfo &app : controller.apps()) {
        if (app.packageName == package)
            return app;
    }
    return std::nullopt;
}

// An essential app's row: its icon when the native side reported it, else the glyph on green.
QWidget *essentialRow(const std::optional<EssentialApp> &app, const QString &label, char16_t glyph, const QString &line,
    const QString &key)
{
    // The cast gives both branches one pointer type, which the conditional needs, as AppIcon and
    // AllowedGlyphTile are unrelated classes.
    QWidget *leading = app ? static_cast<QWidget *>(new AppIcon({app->packageName, QString(), glyph, 36, 9.0}))
                           : new AllowedGlyphTile(glyph, Accent::green);
    return allowedRow(key, leading, app ? app->name : label, line,
        new IconView(MaterialIcons::checkCircle, 22, QColor::fromRgba(Accent::green)));
}

} // namespace

// The sections must exist before refresh() runs, because the rebuilds write to the titles and row
// layouts that allowedSection() hands back here.
AllowedAppsScreen::AllowedAppsScreen(VorezController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(u"allowed_apps_screen"_s);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(setupAppBar(u"Allowed apps"_s));

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 4, 20, 24);
    column->setSpacing(20);
    column->addWidget(setupLabel(
        u"When you block all apps, these still work for the whole session."_s, 14, 400, &Desk::mutedText, true));
    column->addWidget(allowedSection(u"allowed_apps_yours"_s, &m_yourTitle, &m_yourRows));
    // This title never changes, so a local pointer is enough; the other two show counts and are
    // kept as members.
    QLabel *callsTitle = nullptr;
    column->addWidget(allowedSection(u"allowed_apps_calls"_s, &callsTitle, &m_callRows));
    callsTitle->setText(u"CALLS & CAMERA"_s);
    column->addWidget(allowedSection(u"allowed_apps_payments"_s, &m_paymentsTitle, &m_paymentRows));
    auto *foot = new QHBoxLayout;
    foot->setSpacing(8);
    foot->addWidget(new IconView(MaterialIcons::info, 18, Desk::mutedText()), 0, Qt::AlignTop);
    foot->addWidget(setupLabel(u"Incoming calls, the in-call screen and the emergency dialer always work too."_s, 12.5,
                        400, &Desk::mutedText, true),
        1);
    column->addLayout(foot);
    column->addStretch(1);
    QScrollArea *scroll = plainScroll(content);
    page->addWidget(scroll, 1);

    connect(&m_controller, &ChangeNotifier::changed, this, &AllowedAppsScreen::refresh);
    // The connection reports later changes only; without this call the cards would stay empty
    // until the first one.
    refresh();
}

QString AllowedAppsScreen::yourAppsTitle() const
{
    // The label's text is in capitals, so the title in its normal case is read from the accessible
    // name: "Your apps · 2" where the screen shows "YOUR APPS · 2".
    return m_yourTitle->accessibleName();
}

QString AllowedAppsScreen::paymentsTitle() const
{
    return m_paymentsTitle->accessibleName();
}

void AllowedAppsScreen::refresh()
{
    rebuildYourApps();
    rebuildEssentials();
}

void AllowedAppsScreen::rebuildYourApps()
{
    const QStringList allowed = m_controller.phoneOnlyAllowedPackages();
    const bool canAdd = m_controller.canAddPhoneOnlyAllowed();
    // The flag is needed on the first run: an empty list with adding not allowed equals the
    // members' starting values, and the card would otherwise never be filled. The lists are
    // compared in order, so a changed order also makes the rows again.
    if (m_madeYourApps && allowed == m_shownAllowed && canAdd == m_shownCanAdd)
        return;
    m_madeYourApps = true;
    m_shownAllowed = allowed;
    m_shownCanAdd = canAdd;
    // The count appears only when there is something to count: no packages give "Your apps", three
    // give "Your apps · 3".
    const QString title = allowed.isEmpty() ? u"Your apps"_s : u"Your apps · %1"_s.arg(allowed.size());
    m_yourTitle->setText(title.toUpper());
    m_yourTitle->setAccessibleName(title);

    QList<QWidget *> rows;
    // The placeholder stands in for the app rows only; the add button or the locked note still
    // follows it, so the card always has at least two rows when the list is empty.
    if (allowed.isEmpty()) {
        auto *none = setupLabel(u"Add apps you need while everything else is blocked, like ChatGPT for research."_s,
            13.5, 400, &Desk::mutedText, true);
        none->setObjectName(u"allowed_apps_none_yours"_s);
        none->setContentsMargins(14, 10, 14, 10);
        rows.append(none);
    }
    for (const QString &package : allowed)
        rows.append(yourAppRow(package));
    // Only the last row depends on canAdd. The app rows keep their remove buttons either way, so
    // the list can still be shortened while adding is locked.
    if (canAdd) {
        auto *add = new QPushButton;
        add->setObjectName(u"allowed_apps_add"_s);
        add->setCursor(Qt::PointingHandCursor);
        add->setFlat(true);
        // The tile's 36 and the margins of 10 above and below it add up to 56.
        add->setMinimumHeight(56);
        auto *line = new QHBoxLayout(add);
        line->setContentsMargins(14, 10, 14, 10);
        line->setSpacing(14);
        auto *plus = new AllowedGlyphTile(MaterialIcons::add, Accent::blue);
        // The tile and the text lie on top of the button; letting mouse events through makes the
        // whole row act as one button.
        plus->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(plus);
        auto *text = setupLabel(u"Add apps"_s, 15, 700, &Desk::accentText);
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(text, 1);
        // The button has no text of its own, only a label inside it, so assistive tools need the
        // name set here.
        add->setAccessibleName(u"Add apps"_s);
        connect(add, &QPushButton::clicked, this,
            [this] { guarded(AllowAppsSheet::show(this, m_controller), u"[AllowedAppsScreen] add apps: "_s); });
        rows.append(add);
    } else {
        auto *note = new QWidget;
        note->setObjectName(u"allowed_apps_locked_note"_s);
        auto *line = new QHBoxLayout(note);
        line->setContentsMargins(14, 12, 14, 12);
        line->setSpacing(12);
        line->addWidget(new IconView(MaterialIcons::lock, 18, Desk::mutedText()), 0, Qt::AlignTop);
        line->addWidget(
            setupLabel(u"All apps are blocked right now. You can remove apps, and add new ones after this session."_s,
                13, 400, &Desk::mutedText, true),
            1);
        rows.append(note);
    }
    fillAllowedSection(m_yourRows, rows);
}

// Works for a package the controller's app list does not hold: the row then shows the package
// name, with an empty emoji and the icon for an empty category, and can still be removed.
QWidget *AllowedAppsScreen::yourAppRow(const QString &package)
{
    const std::optional<AppInfo> app = allowedAppOf(m_controller, package);
    const QString name = app ? app->name : package;
    auto *icon = new AppIcon(
        {package, app ? app->iconEmoji : QString(), appCategoryIcon(app ? app->category : QString()), 36, 9.0});
    // Package and name are copied into the callback, since it runs on a later press, when this
    // call's references may no longer be valid.
    auto *remove = new GlyphButton(
        allowedRemoveGlyph, u"Block %1 again"_s.arg(name), [this, package, name] { removeAllowed(package, name); });
    remove->setObjectName(u"allowed_app_remove_"_s + package);
    return allowedRow(u"allowed_app_"_s + package, icon, name, u"Added by you"_s, remove);
}

void AllowedAppsScreen::removeAllowed(const QString &package, const QString &name)
{
    guarded(m_controller.removePhoneOnlyAllowed(package), u"[AllowedAppsScreen] remove: "_s);
    // Without a navigator above this widget just the message is left out; the removal has already
    // been started.
    if (Navigator *navigator = Navigator::of(this))
        navigator->showSnackBar(SnackBar{.text = u"%1 is blocked again when you block all apps"_s.arg(name)});
}

void AllowedAppsScreen::rebuildEssentials()
{
    const EssentialApps &essentials = m_controller.essentialApps();
    // A flat summary of what the two cards show. Phone and camera each take one place, empty when
    // not reported, so payment apps start at the third: no camera and one payment app give a
    // filled, an empty and a filled entry. Names are included, so a renamed app also makes the
    // rows again.
    QStringList shown;
    for (const std::optional<EssentialApp> &app : {essentials.phone, essentials.camera})
        shown.append(app ? app->packageName + u'|' + app->name : QString());
    for (const EssentialApp &app : essentials.payments)
        shown.append(app.packageName + u'|' + app.name);
    if (m_madeEssentials && shown == m_shownEssentials)
        return;
    m_madeEssentials = true;
    m_shownEssentials = shown;

    // This card always has two rows: an app that was not reported still gets one, with the generic
    // label and a glyph tile.
    fillAllowedSection(m_callRows,
        {essentialRow(essentials.phone, u"Phone"_s, MaterialIcons::phone, u"Calls"_s, u"allowed_apps_phone"_s),
            essentialRow(
                essentials.camera, u"Camera"_s, allowedCameraGlyph, u"Photos and video"_s, u"allowed_apps_camera"_s)});
    const qsizetype payments = essentials.payments.size();
    // Counted like the user's apps: none gives "Payment apps", two give "Payment apps · 2".
    const QString title = payments == 0 ? u"Payment apps"_s : u"Payment apps · %1"_s.arg(payments);
    m_paymentsTitle->setText(title.toUpper());
    m_paymentsTitle->setAccessibleName(title);
    QList<QWidget *> rows;
    if (payments == 0) {
        auto *none = setupLabel(u"No payment apps found on this phone."_s, 13.5, 400, &Desk::mutedText, true);
        none->setObjectName(u"allowed_apps_no_payments"_s);
        none->setContentsMargins(14, 10, 14, 10);
        rows.append(none);
    }
    // The app is always present here, so essentialRow() uses its icon and name and never the tile.
    // The empty line leaves out the second text, and the package name in the key tells the rows
    // apart.
    for (const EssentialApp &app : essentials.payments)
        rows.append(
            essentialRow(app, app.name, MaterialIcons::payments, QString(), u"allowed_payment_"_s + app.packageName));
    fillAllowedSection(m_paymentRows, rows);
}

// A parent is painted before its children, so the cards lie on top of this background.
void AllowedAppsScreen::paintEvent(QPaintEvent *)
{
    paintSetupBackground(this);
}
