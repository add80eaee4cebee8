/*
 * Lets the user tick the apps to block and asks for the permissions that blocking needs. Ticks go
 * to the controller, and refresh() then derives rows, count, "Select All" label, chips and banner
 * from its list, the search text, m_category and m_protectionReady. Row n belongs to app n of the
 * controller's list, so rebuildRows() has to run before the rows are filtered or checked.
 * Permission checks, toggles and the enable flow run as coroutines; those that touch the page
 * after a wait hold it through a QPointer.
 */
#include "screens/session_setup/select_apps_screen.h"

#include "app_lifecycle.h"
#include "navigation/navigator.h"
#include "navigation/snack_bar_clearance.h"
#include "screens/session_setup/duration_screen.h"
#include "screens/session_setup/select_app_row.h"
#include "screens/session_setup/session_setup_texts.h"
#include "screens/session_setup/setup_parts.h"
#include "services/native_platform_service.h"
#include "state/guarded_task.h"
#include "state/vorez_controller.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/accent.h"
#include "widgets/blocking/sheet_parts.h"
#include "widgets/blocking_permissions.h"
#include "widgets/custom_button.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_choice.h"
#include "widgets/filtered_rows.h"
#include "widgets/icon_view.h"
#include "widgets/text_action_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr char16_t selectWarningGlyph = 0xe002;
constexpr char16_t selectAllGlyph = 0xe162;
constexpr char16_t deselectGlyph = 0xebb6;
// How long enableProtection() waits after the permission request has ended before the state is
// read again.
constexpr int recheckDelayMs = 1000;

// The amber strip that asks for the blocking permissions.
class SelectAppsBanner final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = QColor::fromRgba(Accent::amber);
        fill.setAlphaF(0.14);
        painter.setPen(QPen(QColor::fromRgba(Accent::amber), 1));
        painter.setBrush(fill);
        // Moving the outline in by half a pixel puts the 1 wide pen fully inside the widget, so
        // its edges are not clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
};

} // namespace

SelectAppsScreen::SelectAppsScreen(VorezController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_category(SessionSetupTexts::categoryChips().first())
{
    setObjectName(u"select_apps_screen"_s);
    m_selectAll = new TextActionButton(u"Select All"_s);
    m_selectAll->setObjectName(u"select_apps_select_all"_s);
    connect(m_selectAll, &QAbstractButton::clicked, this, &SelectAppsScreen::toggleSelectAll);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(setupAppBar(u"Select Apps to Block"_s, m_selectAll));

    auto *body = new QVBoxLayout;
    body->setContentsMargins(16, 4, 16, 0);
    body->setSpacing(12);
    m_banner = buildBanner();
    body->addWidget(m_banner);
    m_search = makeSheetSearchField(u"Search apps"_s);
    m_search->setObjectName(u"select_apps_search"_s);
    connect(m_search, &QLineEdit::textChanged, this, &SelectAppsScreen::refresh);
    body->addWidget(sheetSearchBox(m_search));
    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    for (const QString &chip : SessionSetupTexts::categoryChips()) {
        // The chip's text is captured by value because the handler lives on after the loop. It is
        // also the key that setCategory() stores and showsApp() compares.
        auto *choice = new DeskChoice(chip, false, [this, chip] { setCategory(chip); });
        choice->setObjectName(u"select_apps_chip_"_s + chip.toLower());
        chips->addWidget(choice);
        m_chips.append(choice);
    }
    chips->addStretch(1);
    body->addLayout(chips);
    // Stays empty here; rebuildRows() puts the row container in it and replaces that container
    // when the app list changes.
    m_listPlace = new QVBoxLayout;
    m_listPlace->setContentsMargins(0, 0, 0, 0);
    body->addLayout(m_listPlace, 1);
    page->addLayout(body, 1);
    page->addWidget(buildBottomBar());

    m_recheck.setSingleShot(true);
    connect(&m_recheck, &ClockTimer::timeout, this, &SelectAppsScreen::checkPermissions);
    connect(&m_controller, &ChangeNotifier::changed, this, &SelectAppsScreen::refresh);
    connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, this, &SelectAppsScreen::onLifecycle);
    // Comes after the widgets are built, since refresh() uses them without null checks.
    // m_protectionReady starts as true, so the banner stays hidden until the check has answered,
    // instead of flashing up on a device where the permissions are granted.
    refresh();
    checkPermissions();
}

QWidget *SelectAppsScreen::buildBanner()
{
    auto *banner = new SelectAppsBanner;
    banner->setObjectName(u"select_apps_banner"_s);
    auto *row = new QHBoxLayout(banner);
    row->setContentsMargins(12, 10, 10, 10);
    row->setSpacing(10);
    row->addWidget(new IconView(selectWarningGlyph, 20, QColor::fromRgba(Accent::amber)), 0, Qt::AlignTop);
    row->addWidget(setupLabel(u"Stellwick needs Usage access and Display over other apps to block apps."_s, 13, 500,
                       &Desk::text, true),
        1);
    auto *enable = new TextActionButton(u"Enable"_s);
    enable->setObjectName(u"select_apps_enable"_s);
    connect(enable, &QAbstractButton::clicked, this, &SelectAppsScreen::enableProtection);
    row->addWidget(enable, 0, Qt::AlignVCenter);
    banner->hide();
    return banner;
}

QWidget *SelectAppsScreen::buildBottomBar()
{
    auto *bar = new QWidget;
    bar->setObjectName(u"select_apps_bottom_bar"_s);
    SnackBarClearance::keepClearOf(bar);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 12, 16, 16);
    row->setSpacing(10);
    row->addWidget(new IconView(MaterialIcons::lockClock, 20, QColor::fromRgba(Accent::blue)));
    m_count = setupLabel(QString(), 14, 700, &Desk::text);
    m_count->setObjectName(u"select_apps_count"_s);
    row->addWidget(m_count, 1);
    auto *nextButton = new CustomButton(
        u"Next"_s, [this] { next(); }, MaterialIcons::chevronRight);
    nextButton->setObjectName(u"select_apps_next"_s);
    // The fixed width leaves the remaining space of the bar to the count label, which has the
    // stretch.
    nextButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(nextButton);
    return bar;
}

void SelectAppsScreen::rebuildRows()
{
    // The rows are made once per app list; a search, a chip or a tick only shows, hides or
    // checks them. A changed list (apps installed or removed) makes them again.
    const QList<AppInfo> &apps = m_controller.apps();
    QStringList ids;
    ids.reserve(apps.size());
    for (const AppInfo &app : apps)
        ids.append(app.id);
    // The ids are compared in order, so a reordered list also makes new rows. This keeps the
    // shared index of m_appRows and the controller's list valid.
    if (m_rows && ids == m_rowIds)
        return;
    // On the first run m_rows is null and the delete does nothing. Later, deleting the container
    // also takes it out of m_listPlace, and m_appRows is emptied with it so that refresh() does
    // not reach rows of the old list.
    delete m_rows;
    m_appRows.clear();
    m_rowIds = ids;
    m_rows = new FilteredRows(QString());
    for (const AppInfo &app : apps) {
        auto *row = new SelectAppRow(app);
        row->setObjectName(u"select_app_"_s + app.packageName);
        connect(row, &QAbstractButton::clicked, this, [this, id = app.id] { toggleApp(id); });
        m_rows->addRow(row);
        m_appRows.append(row);
    }
    m_listPlace->addWidget(m_rows);
}

// Brings the whole page in line with the current state. It can be called at any time after
// construction and as often as needed: setChecked() does not emit clicked, so checking the rows
// here starts no new toggle.
void SelectAppsScreen::refresh()
{
    rebuildRows();
    const QList<AppInfo> &apps = m_controller.apps();
    const QString search = m_search->text();
    m_rows->filter([&](qsizetype index) { return SessionSetupTexts::showsApp(apps.at(index), search, m_category); });
    int selected = 0;
    for (qsizetype index = 0; index < apps.size(); ++index) {
        m_appRows.at(index)->setChecked(apps.at(index).isBlocked);
        selected += apps.at(index).isBlocked ? 1 : 0;
    }
    // An empty list does not count as fully selected, so the button then reads "Select All". The
    // count covers the whole list, including rows hidden by the search or the chip.
    const bool allSelected = !apps.isEmpty() && selected == apps.size();
    m_selectAll->setText(allSelected ? u"Clear All"_s : u"Select All"_s);
    m_selectAll->setAccessibleName(m_selectAll->text());
    m_selectAll->setGlyph(allSelected ? deselectGlyph : selectAllGlyph);
    m_selectAll->updateGeometry();
    m_count->setText(SessionSetupTexts::selectedCountText(selected));
    for (DeskChoice *chip : std::as_const(m_chips))
        chip->setSelected(chip->text() == m_category);
    m_banner->setVisible(!m_protectionReady);
}

QList<SelectAppRow *> SelectAppsScreen::shownRows() const
{
    QList<SelectAppRow *> shown;
    for (SelectAppRow *row : m_appRows) {
        // Unlike isVisible(), isHidden() does not depend on whether the parents are on screen, so
        // the answer also holds while the page itself is not shown.
        if (!row->isHidden())
            shown.append(row);
    }
    return shown;
}

void SelectAppsScreen::setCategory(const QString &chip)
{
    m_category = chip;
    refresh();
}

// Refreshes without waiting for the store to finish, so the tick shows at once.
void SelectAppsScreen::toggleApp(const QString &id)
{
    startToggle(id);
    refresh();
}

// Starts the toggle without waiting for it. The id is copied into the coroutine's frame, since the
// caller's string may be gone before the store is done; the controller goes in by reference and
// has to outlive the task.
void SelectAppsScreen::startToggle(const QString &id)
{
    // The flag flips at once; the controller notifies again once the list is stored.
    guarded(
        [](VorezController &controller, QString value) -> QCoro::Task<void> {
            co_await controller.toggleAppBlocked(std::move(value));
        }(m_controller, id),
        u"[SelectAppsScreen] toggle: "_s);
}

void SelectAppsScreen::toggleSelectAll()
{
    // A copy, not a reference: the toggles below change the controller's own list while this loop
    // runs, and the copy keeps the flags as they were at the tap.
    const QList<AppInfo> apps = m_controller.apps();
    const bool allSelected
        = !apps.isEmpty() && std::all_of(apps.begin(), apps.end(), [](const AppInfo &app) { return app.isBlocked; });
    const bool target = !allSelected;
    // The whole list, whatever the search and the chip hide; each call flips its flag at once and
    // stores the whole list, so the last write holds every change.
    for (const AppInfo &app : apps) {
        // A toggle flips the flag, so apps already in the wanted state are passed over. With 3 of
        // 5 apps blocked the target is true and 2 are toggled; with 5 of 5 it is false and all 5
        // are.
        if (app.isBlocked != target)
            startToggle(app.id);
    }
    refresh();
}

void SelectAppsScreen::next()
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    // Without a blocked app the page stays and shows a message. The bar on screen is taken down
    // first, so the new message replaces it.
    if (m_controller.blockedAppsCount() < 1) {
        navigator->hideCurrentSnackBar();
        navigator->showSnackBar(SnackBar{.text = u"Please select at least 1 app to block."_s});
        return;
    }
    navigator->pushRoute(RouteKind::page, new DurationScreen(m_controller));
}

// Runs at construction, when the app is resumed and when m_recheck fires. The page may be
// destroyed during the wait, so the pointer is tested before the result is stored.
void SelectAppsScreen::checkPermissions()
{
    const QPointer<SelectAppsScreen> self(this);
    guarded(
        [](QPointer<SelectAppsScreen> screen) -> QCoro::Task<void> {
            auto checking = NativePlatformService::instance().checkProtectionReady();
            const bool ready = co_await checking;
            if (!screen)
                co_return;
            screen->m_protectionReady = ready;
            screen->refresh();
        }(self),
        u"[SelectAppsScreen] permission check: "_s);
}

// Asks for the permissions, drops the answer and lets the timer start a fresh check one second
// later. The timer belongs to the page, so it is started only if the page still exists.
void SelectAppsScreen::enableProtection()
{
    const QPointer<SelectAppsScreen> self(this);
    guarded(
        [](QPointer<SelectAppsScreen> screen) -> QCoro::Task<void> {
            // The permission sheet when one is off; its answer matters less than what the check reads.
            auto asking = ProtectionPermissions::request(screen, NativePlatformService::instance());
            co_await asking;
            if (screen)
                screen->m_recheck.start(recheckDelayMs);
        }(self),
        u"[SelectAppsScreen] enable: "_s);
}

// Permissions can be granted or withdrawn in the system settings while the app is in the
// background, so the state is read again on return.
void SelectAppsScreen::onLifecycle(AppLifecycleState state)
{
    if (state == AppLifecycleState::resumed)
        checkPermissions();
}

void SelectAppsScreen::paintEvent(QPaintEvent *)
{
    paintSetupBackground(this);
}
