/*
 * Builds the widgets of the Schedule page once and afterwards only refills them. Notices of the
 * controller and the schedule service, theme changes, the minute timer, a new week or view and the
 * page being shown all lead to refresh(), which takes a snapshot of its inputs and stops early
 * when it equals the last one. Actions run the other way: blocks, rows, tiles and buttons open the
 * editor, a menu or a full page, or call the schedule service. Menus are coroutines that wait
 * while the page may go away, so the page is held by QPointer across the wait.
 */
#include "desktop/schedule/desktop_schedule_page.h"

#include "app_lifecycle.h"
#include "clock.h"
#include "clock_timer.h"
#include "data/schedule_icons.h"
#include "desktop/schedule/desk_schedule_agenda.h"
#include "desktop/schedule/desk_schedule_geometry.h"
#include "desktop/schedule/desk_schedule_hue.h"
#include "desktop/schedule/desk_schedule_texts.h"
#include "desktop/schedule/desk_schedule_week_grid.h"
#include "desktop/schedule/schedule_action_runner.h"
#include "desktop/schedule/schedule_glyphs.h"
#include "desktop/schedule/schedule_limits_card.h"
#include "desktop/schedule/schedule_narrow_page.h"
#include "desktop/schedule/schedule_startup_card.h"
#include "desktop/schedule/schedule_tile.h"
#include "desktop/schedule/schedule_tile_rules.h"
#include "navigation/navigator.h"
#include "navigation/popup_menu.h"
#include "navigation/route.h"
#include "screens/limits/daily_limit_screen.h"
#include "screens/limits/open_pause_screen.h"
#include "services/vorez_schedule_service.h"
#include "state/guarded_task.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_button.h"
#include "widgets/desk/desk_card.h"
#include "widgets/desk/desk_columns.h"
#include "widgets/desk/desk_heading.h"
#include "widgets/desk/desk_page.h"
#include "widgets/desk/desk_page_header.h"
#include "widgets/desk/desk_primary_button.h"
#include "widgets/desk/desk_segmented.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/schedule_editor/schedule_editor_sheet.h"
#include "widgets/shown_widgets.h"
#include "widgets/text_action_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString schedulePageErrorPrefix = u"[SchedulePage] error: "_s;
constexpr int scheduleSideWidth = 320;
// Template choices are list indexes from 0 up, so a negative value cannot collide with one.
constexpr int blankChoice = -1;
// Besides naming the menu, this is what pressNewSchedule() compares with the open menu's content
// to recognise it, so both places must use the same key.
const QString scheduleNewMenuKey = u"schedule_new_menu"_s;

// A square outlined button holding only its icon, named by its tooltip.
DeskButton *weekNavButton(const QString &key, char16_t icon, const QString &tooltip, std::function<void()> onPressed)
{
    auto *button = new DeskButton(QString(), icon, std::move(onPressed), std::nullopt, std::nullopt, 34);
    button->setObjectName(key);
    button->setToolTip(tooltip);
    // The button has no text, so without this assistive tools would have no name to read out.
    button->setAccessibleName(tooltip);
    button->setFixedSize(34, 34);
    return button;
}

} // namespace

DesktopSchedulePage::DesktopSchedulePage(VorezController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_minuteTimer(new ClockTimer(this))
{
    setObjectName(u"desktop_schedule"_s);
    // Each timeout arms the timer again with a newly computed delay, so a late tick does not push
    // the following ones further off the minute.
    m_minuteTimer->setSingleShot(true);
    connect(m_minuteTimer, &ClockTimer::timeout, this, [this] {
        refresh();
        armMinuteTick();
    });

    // Both cards have to be built before the first refresh() that finds the page visible, because
    // it uses the widgets they store in the members without null checks.
    auto *main = new QWidget;
    auto *mainColumn = new QVBoxLayout(main);
    mainColumn->setContentsMargins(0, 0, 0, 0);
    m_calendarCard = buildCalendarCard();
    m_emptyState = buildEmptyState();
    mainColumn->addWidget(m_calendarCard);
    mainColumn->addWidget(m_emptyState);
    mainColumn->addStretch(1);

    auto *side = new QWidget;
    auto *sideColumn = new QVBoxLayout(side);
    sideColumn->setContentsMargins(0, 0, 0, 0);
    sideColumn->setSpacing(16);
    m_listSection = new QWidget;
    m_listSection->setObjectName(u"schedule_list"_s);
    auto *listColumn = new QVBoxLayout(m_listSection);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(12);
    listColumn->addWidget(makeDeskHeading(u"Your schedules"_s, 16));
    m_tileBox = new QWidget;
    auto *tileColumn = new QVBoxLayout(m_tileBox);
    tileColumn->setContentsMargins(0, 0, 0, 0);
    tileColumn->setSpacing(12);
    listColumn->addWidget(m_tileBox);
    m_limits = new ScheduleLimitsCard;
    // The screen is created per click and handed over to openNarrow(), which either wraps it in a
    // route or deletes it.
    connect(m_limits->pauseRow(), &QAbstractButton::clicked, this,
        [this] { openNarrow(new OpenPauseScreen(m_controller)); });
    connect(m_limits->limitRow(), &QAbstractButton::clicked, this,
        [this] { openNarrow(new DailyLimitScreen(m_controller)); });
    m_startup = new ScheduleStartupCard;
    sideColumn->addWidget(m_listSection);
    sideColumn->addWidget(m_limits);
    sideColumn->addWidget(m_startup);
    sideColumn->addStretch(1);

    // The subtitle for an empty list is only a starting value; refresh() replaces it through the
    // header kept below.
    auto *page = new DeskPage(u"Schedule"_s, DeskScheduleTexts::pageSubtitle({}),
        {newScheduleButton(u"schedule_new_header"_s)}, new DeskColumns(main, side, scheduleSideWidth), true);
    m_header = page->header();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);

    // The startup card is asked on each controller notice, even when refresh() returns early
    // because the page is hidden or nothing it shows has changed.
    connect(&m_controller, &ChangeNotifier::changed, this, [this] {
        refresh();
        m_startup->rereadIfStale();
    });
    connect(&m_controller.scheduleService(), &ChangeNotifier::changed, this, &DesktopSchedulePage::refresh);
    // The tiles and blocks take their tints as values: a theme change fills them again at once,
    // without waiting for the stored setting to be written.
    connect(&AppColors::instance(), &AppColors::changed, this, &DesktopSchedulePage::refresh);
    // refresh() never touches the startup card, so its state is read separately: here when the app
    // resumes, and once at the end of the constructor.
    connect(&AppLifecycle::instance(), &AppLifecycle::stateChanged, this, [this](AppLifecycleState state) {
        if (state == AppLifecycleState::resumed)
            guarded(m_startup->read(), schedulePageErrorPrefix);
    });
    refresh();
    armMinuteTick();
    guarded(m_startup->read(), schedulePageErrorPrefix);
}

QWidget *DesktopSchedulePage::buildCalendarCard()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    // Offsets count weeks from the current one, so 0 is this week and -1 the week before. Neither
    // button sets a limit.
    DeskButton *previous = weekNavButton(u"schedule_week_previous"_s, MaterialIcons::chevronLeft, u"Previous week"_s,
        [this] { setWeekOffset(m_weekOffset - 1); });
    DeskButton *next = weekNavButton(u"schedule_week_next"_s, MaterialIcons::chevronRight, u"Next week"_s,
        [this] { setWeekOffset(m_weekOffset + 1); });
    m_weekTitle = makeDeskHeading(QString(), 16);
    m_weekTitle->setObjectName(u"schedule_week_title"_s);
    auto *thisWeek = new TextActionButton(u"This week"_s);
    thisWeek->setObjectName(u"schedule_this_week"_s);
    connect(thisWeek, &QAbstractButton::clicked, this, [this] { setWeekOffset(0); });
    m_thisWeek = thisWeek;
    // The segment number follows the order of the labels, 0 for the week and 1 for the list;
    // refresh() uses the same mapping when it sets the selected segment.
    m_viewToggle = new DeskSegmented(u"View"_s, {u"Week"_s, u"List"_s},
        {u"schedule_view_week"_s, u"schedule_view_list"_s}, [this](int segment) { setListView(segment == 1); });
    m_viewToggle->setObjectName(u"schedule_view_toggle"_s);
    header->addWidget(previous);
    header->addWidget(next);
    header->addWidget(m_weekTitle, 1);
    header->addWidget(m_thisWeek);
    header->addWidget(m_viewToggle);
    column->addLayout(header);

    // Grid and agenda share one opener, and both stay in the card; refresh() shows one of them at
    // a time.
    const auto open = [this](const VorezSchedule &schedule) { openEditor(schedule, false); };
    m_grid = new DeskScheduleWeekGrid(open);
    m_agenda = new DeskScheduleAgenda(open);
    column->addWidget(m_grid);
    column->addWidget(m_agenda);
    auto *card = new DeskCard(body);
    card->setObjectName(u"schedule_calendar_card"_s);
    return card;
}

QWidget *DesktopSchedulePage::buildEmptyState()
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 24, 0, 24);
    column->setSpacing(12);
    auto *icon = new QLabel(QString(QChar(ScheduleGlyphs::calendar)));
    icon->setFont(Fonts::icons(28));
    icon->setAlignment(Qt::AlignCenter);
    icon->setFixedSize(56, 56);
    icon->setStyleSheet(u"background: rgba(0, 102, 255, 36); border-radius: 14px; color: #0066FF;"_s);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto *heading = makeDeskHeading(u"No schedules yet"_s, 18);
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
    auto *text = new DeskTextLabel(u"Pick a time and days, and a vorez session starts by itself, like an alarm. Your "
                                   u"week shows up here."_s,
        Fonts::text(14), &Desk::mutedText);
    text->setObjectName(u"schedule_empty_text"_s);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);
    text->setMaximumWidth(420);
    // Between stretches the text takes the width there is up to its own and the height of its lines
    // at that width; aligned in the column it would keep its narrow hint and cut its lines.
    auto *centred = new QHBoxLayout;
    centred->addStretch(1);
    // With 100 against 1 on each side the text gets nearly all the width until it reaches its
    // maximum of 420; what remains is split evenly, which keeps it centred.
    centred->addWidget(text, 100);
    centred->addStretch(1);
    column->addLayout(centred);
    column->addWidget(newScheduleButton(u"schedule_new_empty"_s), 0, Qt::AlignHCenter);
    auto *card = new DeskCard(body);
    card->setObjectName(u"schedule_empty_state"_s);
    return card;
}

QWidget *DesktopSchedulePage::newScheduleButton(const QString &key)
{
    // The menu opens under the button that was pressed, which exists only after the call.
    auto self = std::make_shared<QPointer<QWidget>>();
    auto *button = new DeskPrimaryButton(
        u"New schedule"_s, MaterialIcons::add,
        [this, self] {
            // The shared holder is filled after construction and turns null when the button is
            // destroyed, so the callback never passes on a dangling anchor.
            if (*self)
                pressNewSchedule(*self);
        },
        std::nullopt, 42, QColor::fromRgba(0xFF0066FF));
    button->setObjectName(key);
    *self = button;
    return button;
}

void DesktopSchedulePage::pressNewSchedule(QWidget *anchor)
{
    // A route that has just closed lingers until the event loop deletes it.
    Navigator *navigator = Navigator::of(this);
    if (navigator && m_openMenu && navigator->routes().contains(m_openMenu.data())) {
        const QWidget *menu = m_openMenu->content();
        // The name is read before removeRoute(), since the content may not outlive its route.
        const bool wasNewMenu = menu && menu->objectName() == scheduleNewMenuKey;
        navigator->removeRoute(m_openMenu);
        // Pressing the button while its own menu is open therefore just closes it, while an open
        // tile menu is closed and replaced by the new-schedule menu.
        if (wasNewMenu)
            return;
    }
    guarded(newSchedule(anchor), schedulePageErrorPrefix);
}

// Called right after a menu of the page opened, while it is the top route.
void DesktopSchedulePage::holdOpenMenu()
{
    Navigator *navigator = Navigator::of(this);
    Route *top = navigator ? navigator->topRoute() : nullptr;
    // Without a navigator, or with a top route of another kind, the pointer is cleared and
    // pressNewSchedule() finds nothing to close.
    m_openMenu = top && top->kind() == RouteKind::menu ? top : nullptr;
}

QCoro::Task<void> DesktopSchedulePage::newSchedule(QWidget *anchor)
{
    QPointer<DesktopSchedulePage> self(this);
    // This copy lives in the coroutine for the whole wait, so the chosen index still fits the list
    // the menu was built from even if the service's templates change meanwhile.
    const QList<ScheduleTemplate> templates = m_controller.scheduleService().allTemplates();
    QList<MenuItem> items{{.value = blankChoice,
        .text = u"Start from scratch"_s,
        .icon = ScheduleGlyphs::edit,
        .key = u"schedule_new_blank"_s,
        .subtitle = u"Pick the time, days and programs"_s}};
    for (qsizetype i = 0; i < templates.size(); ++i) {
        const ScheduleTemplate &shape = templates.at(i);
        // With three templates the menu values are -1, 0, 1 and 2, and the divider sits above 0,
        // between the blank entry and the templates.
        items.append({.value = int(i),
            .text = shape.name,
            .icon = ScheduleIcons::of(shape.iconKey).unicode(),
            .key = u"schedule_new_template_"_s + shape.id,
            .subtitle = shape.builtIn ? shape.tagline : u"Yours \u00b7 "_s + shape.tagline,
            .dividerBefore = i == 0});
    }
    // The menu is shown first, then recorded, and only then awaited: holdOpenMenu() looks at the
    // top route, which after the wait would no longer be this menu.
    auto choosing = PopupMenu::showUnder<int>(anchor, std::move(items), scheduleNewMenuKey);
    holdOpenMenu();
    const std::optional<int> choice = co_await std::move(choosing);
    // An empty choice means that nothing was picked. The page is tested too, because openEditor()
    // uses its members.
    if (!self || !choice)
        co_return;
    if (*choice == blankChoice) {
        // The time is taken after the choice, so the id of the new schedule comes from the moment
        // it was picked, not from when the menu opened.
        openEditor(blankSchedule(Clock::now()), true);
    } else if (*choice >= 0 && *choice < templates.size()) {
        openEditor(templates.at(*choice).toSchedule(), true);
    }
}

QCoro::Task<void> DesktopSchedulePage::tileMenu(VorezSchedule schedule, QWidget *anchor)
{
    // The callbacks hold a bare this. That works because the page is also the context, which
    // chooseScheduleAction() checks after its wait before it goes on to the edit callback.
    return chooseScheduleAction(
        this, anchor, u"schedule_tile_actions"_s, m_controller.scheduleService(), std::move(schedule),
        [this] { holdOpenMenu(); }, [this](const VorezSchedule &chosen) { openEditor(chosen, false); });
}

void DesktopSchedulePage::openEditor(const VorezSchedule &schedule, bool isNew)
{
    guarded(ScheduleEditorSheet::show(this, m_controller, isNew, schedule), schedulePageErrorPrefix);
}

// Takes ownership of the screen: with no navigator to push it on, it is deleted here rather than
// leaked.
void DesktopSchedulePage::openNarrow(QWidget *screen)
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator) {
        delete screen;
        return;
    }
    navigator->pushRoute(RouteKind::page, new ScheduleNarrowPage(screen));
}

void DesktopSchedulePage::setWeekOffset(int offset)
{
    if (m_weekOffset == offset)
        return;
    m_weekOffset = offset;
    refresh();
}

void DesktopSchedulePage::setListView(bool listView)
{
    // No test for an unchanged value is needed, since the view is part of the snapshot and
    // refresh() stops when it is the same.
    m_listView = listView;
    refresh();
}

QList<ScheduleTile *> DesktopSchedulePage::tiles() const
{
    // m_tiles also holds the spare tiles that refresh() hides when the list shrinks, so it is not
    // returned as it stands.
    return shownWidgets(m_tiles);
}

void DesktopSchedulePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Notices and minute ticks are dropped while the page is hidden, so this call makes up for
    // them. The page already counts as visible here, which lets refresh() past its first test. The
    // first fill comes this way too, as the page is not yet visible in its constructor.
    refresh();
}

void DesktopSchedulePage::refresh()
{
    // The state object changes every second while a session runs: a hidden page (another tab, the
    // window in the tray) catches up when it is shown.
    if (!isVisible())
        return;
    // The limits card reads the controller, whose state is not in the snapshot below, so it has to
    // be refreshed before the early return.
    m_limits->refresh(m_controller);
    const QList<VorezSchedule> schedules = m_controller.scheduleService().schedules();
    const QDateTime now = Clock::now();
    // Whole minutes since the epoch: 60'000 to 119'999 ms all give 1 and 120'000 gives 2, so time
    // alone causes at most one refill a minute. Anything new that the code below depends on must
    // be added to this snapshot, or its changes will not be shown.
    FilledFrom inputs{schedules, now.toMSecsSinceEpoch() / 60'000, m_weekOffset, m_listView, AppColors::isDark()};
    // Before the first fill the optional is empty and equals no snapshot, so that fill always goes
    // ahead.
    if (m_filledFrom == inputs)
        return;
    m_filledFrom = std::move(inputs);
    // Assigned once from the whole list and passed to the calendar and the tiles alike, so a
    // schedule has the same hue in both.
    const QHash<QString, DeskScheduleHue> hues = DeskScheduleHue::assign(schedules);
    // Through the header, which lays its title block out again for the new text.
    m_header->setSubtitle(DeskScheduleTexts::pageSubtitle(schedules));
    const bool any = !schedules.isEmpty();
    m_calendarCard->setVisible(any);
    m_emptyState->setVisible(!any);
    m_listSection->setVisible(any);

    const QDate weekStart = DeskScheduleGeometry::weekStart(now.date(), m_weekOffset);
    m_calendarCard->setAccessibleName(DeskScheduleTexts::weekLabel(weekStart));
    m_weekTitle->setText(DeskScheduleTexts::weekTitle(weekStart));
    m_thisWeek->setVisible(m_weekOffset != 0);
    m_viewToggle->setSelected(m_listView ? 1 : 0);
    m_grid->setVisible(!m_listView);
    m_agenda->setVisible(m_listView);
    // Only the visible view is filled. The other may hold an old week, but switching changes the
    // snapshot and so fills it before it is used.
    if (m_listView)
        m_agenda->setWeek(schedules, weekStart, now, hues);
    else
        m_grid->setWeek(schedules, weekStart, now, hues);

    const QList<VorezSchedule> sorted = ScheduleTileRules::sorted(schedules, now);
    // Tiles are a pool that only grows. After five schedules drop to three, two tiles stay hidden,
    // and a fourth schedule reuses one. A tile can thus show different schedules over time, so its
    // callbacks receive the schedule as an argument instead of capturing one.
    while (m_tiles.size() < sorted.size()) {
        auto *tile = new ScheduleTile({
            .open = [this](const VorezSchedule &schedule) { openEditor(schedule, false); },
            .toggle =
                [this](const VorezSchedule &schedule, bool enabled) {
                    guarded(m_controller.scheduleService().setEnabled(schedule.id, enabled), schedulePageErrorPrefix);
                },
            .menu = [this](const VorezSchedule &schedule,
                        QWidget *anchor) { guarded(tileMenu(schedule, anchor), schedulePageErrorPrefix); },
        });
        m_tileBox->layout()->addWidget(tile);
        m_tiles.append(tile);
    }
    for (qsizetype i = 0; i < m_tiles.size(); ++i) {
        // Spare tiles lie past the end of the sorted list, so they are only hidden and keep their
        // last schedule.
        if (i < sorted.size())
            m_tiles.at(i)->setSchedule(sorted.at(i), DeskScheduleHue::of(hues, sorted.at(i).id), now);
        m_tiles.at(i)->setVisible(i < sorted.size());
    }
}

// Computes the delay from the current time at each arming. The timer keeps running while the page
// is hidden, where its refresh() returns at once.
void DesktopSchedulePage::armMinuteTick()
{
    m_minuteTimer->start(int(DeskScheduleGeometry::minuteTickDelayMs(Clock::now().toMSecsSinceEpoch())));
}
