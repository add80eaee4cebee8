/*
 * Builds the tab that leads to the blocking screens and keeps its rows up to date. The constructor
 * creates the tiles, gives each a tap that opens a new screen through push(), and connects several
 * sources of change to one refresh(). That method reads the current state afresh and rewrites the
 * captions, subtitles and badges, so it doesn't matter which source called it or in what order the
 * signals arrive.
 */
#include "screens/schedule/schedule_tab_screen.h"

#include "clock.h"
#include "navigation/navigator.h"
#include "screens/limits/daily_limit_screen.h"
#include "screens/limits/open_pause_screen.h"
#include "screens/limits/rules_screen.h"
#include "screens/schedule/app_icon_stack.h"
#include "screens/schedule/phone_schedule_rules.h"
#include "screens/schedule/schedules_screen.h"
#include "screens/session_setup/select_apps_screen.h"
#include "services/blocking_rules_service.h"
#include "services/protection_status.h"
#include "services/vorez_schedule_service.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/centred_scroll.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/icon_view.h"
#include "widgets/settings_list/protection_tiles.h"
#include "widgets/settings_list/settings_group.h"
#include "widgets/settings_list/settings_tile.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr char16_t tabAlarm = 0xe855;
constexpr char16_t tabHourglass = 0xe88b;
constexpr char16_t tabTimelapse = 0xe422;

// The tiles take their colour as a function; this one gives the same fixed colour at each call,
// whatever the theme.
std::function<QColor()> tabColor(QRgb rgb)
{
    return [rgb] { return QColor::fromRgba(rgb); };
}

// The end of the "Distracting apps" row: the stack of listed apps, when there are any, and a
// chevron in either case.
QWidget *appsRowEnd(AppIconStack *stack, IconView *chevron)
{
    auto *end = new QWidget;
    // Clicks on the icons or the chevron go through to the tile, so the whole row reacts to a tap.
    end->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *row = new QHBoxLayout(end);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(stack, 0, Qt::AlignVCenter);
    row->addWidget(chevron, 0, Qt::AlignVCenter);
    return end;
}

} // namespace

// Members are initialised in the order the class declares them, not in the order of this list, so
// the stack and the chevron must be declared ahead of the apps tile, whose end widget takes both.
ScheduleTabScreen::ScheduleTabScreen(VorezController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_stack(new AppIconStack)
    , m_appsChevron(new IconView(MaterialIcons::chevronRight, 22, Desk::mutedText()))
    , m_apps(new SettingsTile(MaterialIcons::apps, tabColor(0xFF0066FF), u"Distracting apps"_s, QString(), std::nullopt,
          appsRowEnd(m_stack, m_appsChevron)))
    , m_pause(new SettingsTile(MaterialIcons::selfImprovement, tabColor(0xFF00D2FF), u"Pause before opening"_s))
    , m_limit(new SettingsTile(tabHourglass, tabColor(0xFF38BDF8), u"Daily phone limit"_s))
    , m_schedules(new SettingsTile(tabAlarm, tabColor(0xFF6366F1), u"Vorez schedules"_s))
    , m_rules(new SettingsTile(tabTimelapse, tabColor(0xFFF59E0B), u"Blocking rules"_s))
{
    setObjectName(u"schedule_tab"_s);
    m_apps->setObjectName(u"schedule_tab_apps"_s);
    m_appsChevron->setObjectName(u"schedule_tab_apps_chevron"_s);
    m_pause->setObjectName(u"schedule_tab_pause"_s);
    m_limit->setObjectName(u"schedule_tab_limit"_s);
    m_schedules->setObjectName(u"schedule_tab_schedules"_s);
    m_rules->setObjectName(u"schedule_tab_rules"_s);
    // Each tap makes a new screen without a parent and leaves it to push() to hand it on or delete
    // it.
    m_apps->setOnTap([this] { push(new SelectAppsScreen(m_controller)); });
    m_pause->setOnTap([this] { push(new OpenPauseScreen(m_controller)); });
    m_limit->setOnTap([this] { push(new DailyLimitScreen(m_controller)); });
    m_schedules->setOnTap([this] { push(new SchedulesScreen(m_controller)); });
    m_rules->setOnTap([this] { push(new RulesScreen(m_controller)); });
    // Kept as a member because refresh() sets its caption; it has to exist before the first
    // refresh at the end of the constructor.
    m_group = new SettingsGroup(u"Blocking"_s, {m_apps, m_pause, m_limit, m_schedules, m_rules});
    auto *protection = new SettingsGroup(u"Protection"_s, {makeProtectionTiles()});
    protection->setObjectName(u"schedule_tab_protection"_s);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *title = new DeskTextLabel(u"Schedule"_s, Fonts::text(22, 700), &Desk::text);
    title->setContentsMargins(20, 16, 20, 8);
    column->addWidget(title);
    auto *body = new QWidget;
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(16, 8, 16, 16);
    bodyColumn->setSpacing(20);
    bodyColumn->addWidget(m_group);
    bodyColumn->addWidget(protection);
    // Keeps both groups at the top when the page is taller than they are.
    bodyColumn->addStretch(1);
    // Transparent, so the shell's page background shows in both themes.
    column->addWidget(plainScroll(body), 1);

    // Naming this screen as the receiver ends the connections with it, which matters because the
    // sources, such as the shared instances, can outlive it.
    connect(&m_controller, &ChangeNotifier::changed, this, &ScheduleTabScreen::refresh);
    connect(&m_controller.scheduleService(), &ChangeNotifier::changed, this, &ScheduleTabScreen::refresh);
    connect(&BlockingRulesService::instance(), &BlockingRulesService::blockedByRulePackagesChanged, this,
        &ScheduleTabScreen::refresh);
    connect(&ProtectionStatus::instance(), &ChangeNotifier::changed, this, &ScheduleTabScreen::refresh);
    // The chevron holds a colour, not a function that gives one, so it must be set again when the
    // theme changes.
    connect(&AppColors::instance(), &AppColors::changed, m_appsChevron,
        [this] { m_appsChevron->setColor(Desk::mutedText()); });
    // Fills the rows for the first time, as the signals above only report later changes.
    refresh();
}

// Opens a screen as a page on the navigator found from this widget. Without a navigator nobody
// would take the screen, so it is deleted here instead of leaking; callers must not use the
// pointer afterwards.
void ScheduleTabScreen::push(QWidget *screen)
{
    if (Navigator *navigator = Navigator::of(this))
        navigator->pushRoute(RouteKind::page, screen);
    else
        delete screen;
}

// Rewrites every row from the current state. Each value is set in both cases, present or absent,
// so nothing from an earlier state is left behind; an empty optional stands for no caption or
// badge.
void ScheduleTabScreen::refresh()
{
    QList<AppInfo> listed;
    // Keeps the controller's order, which decides the apps that appear in the stack.
    for (const AppInfo &app : m_controller.apps()) {
        if (app.isBlocked)
            listed.append(app);
    }
    m_group->setCaption(
        listed.isEmpty() ? std::nullopt : std::optional<QString>(u"%1 apps on your list"_s.arg(listed.size())));
    // The stack gets the whole list and cuts it to the leading apps itself. Hiding it when the
    // list is empty also removes the layout's gap before the chevron.
    m_stack->setApps(listed);
    m_stack->setVisible(!listed.isEmpty());
    m_apps->setSubtitle(listed.isEmpty() ? u"Nothing selected yet. Pick the apps that pull you away."_s
                                         : u"Locked whenever a session or schedule runs"_s);

    // Counted apart from the list above: the number of gated apps goes into the badge, and the
    // subtitle only says whether there are any.
    const qsizetype gated = m_controller.gatedApps().size();
    m_pause->setSubtitle(gated > 0 ? u"Asks first every time, even outside sessions"_s
                                   : u"Take a breath before Instagram or YouTube opens"_s);
    m_pause->setBadge(gated > 0 ? std::optional<QString>(QString::number(gated)) : std::nullopt);

    const DailyBudget &budget = m_controller.dailyBudget();
    // The limit is formatted only while the budget is enabled, so a stored limit that is switched
    // off isn't shown as if it applied.
    m_limit->setSubtitle(budget.enabled ? DailyBudget::format(budget.limitMinutes) + u" a day for all apps together"_s
                                        : u"One limit for all your apps together"_s);
    m_limit->setBadge(budget.enabled ? std::optional<QString>(u"On"_s) : std::nullopt);

    const VorezScheduleService &service = m_controller.scheduleService();
    const QList<VorezSchedule> schedules = service.schedules();
    const std::optional<VorezScheduleService::Occurrence> next = service.nextOccurrence();
    // The occurrence is split into its schedule and its start, so both optionals are filled or
    // both are empty. With none, the subtitle falls back to saying that all are off or to the
    // general line.
    m_schedules->setSubtitle(
        PhoneScheduleRules::tabSubtitle(schedules, next ? std::optional<VorezSchedule>(next->schedule) : std::nullopt,
            next ? std::optional<QDateTime>(next->start) : std::nullopt, Clock::now()));
    // The badge appears once there is a schedule, whatever the count of enabled ones, so it can
    // read "0 on".
    m_schedules->setBadge(
        schedules.isEmpty() ? std::nullopt : std::optional<QString>(u"%1 on"_s.arg(service.enabledCount())));

    const qsizetype rules = m_controller.blockingRules().size();
    const qsizetype blocking = BlockingRulesService::instance().blockedByRulePackages().size();
    // The two numbers count different things: the subtitle counts packages blocked now, the badge
    // counts rules. With 2 rules blocking 3 packages the row reads "3 blocking right now" beside a
    // 2. Having no rules is tested first, so the general line then wins over any blocked count.
    m_rules->setSubtitle(rules == 0 ? u"Time windows and daily limits per app"_s
            : blocking > 0          ? u"%1 blocking right now"_s.arg(blocking)
                                    : u"None active at the moment"_s);
    m_rules->setBadge(rules > 0 ? std::optional<QString>(QString::number(rules)) : std::nullopt);
}
