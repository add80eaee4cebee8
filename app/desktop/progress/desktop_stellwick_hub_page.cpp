/*
 * Joins the games hub and the progress dashboard in one page and switches between them. The
 * selected tab lives in the shared subTab notifier: select() writes it, and its change signal,
 * like the controller's, leads to refresh(). That method brings the headers of both views up to
 * date but fills the body of the shown view alone. The dashboard's figures come from
 * progressData(), which keeps the last computed set until its key changes.
 */
#include "desktop/progress/desktop_stellwick_hub_page.h"

#include "clock.h"
#include "desktop/progress/brain_score_card.h"
#include "desktop/progress/hub_switch.h"
#include "desktop/progress/progress_data.h"
#include "desktop/progress/progress_texts.h"
#include "desktop/progress/sessions_table.h"
#include "desktop/progress/stat_tiles.h"
#include "desktop/progress/vorez_week_chart.h"
#include "desktop/progress/xp_button.h"
#include "navigation/navigator.h"
#include "screens/brain/brain_training_screen.h"
#include "screens/rewards/rewards_screen.h"
#include "state/progress_statistics.h"
#include "state/vorez_controller.h"
#include "ui/fonts.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_card.h"
#include "widgets/desk/desk_columns.h"
#include "widgets/desk/desk_page.h"
#include "widgets/desk/desk_text.h"
#include "widgets/desk/desk_text_label.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString hubPageTitle = QStringLiteral("Games and progress");
constexpr int hubGamesWidth = 720;
constexpr int hubBrainColumn = 360;

QWidget *hubCardNote(const QString &text)
{
    return new DeskTextLabel(text, Fonts::text(12), &Desk::mutedText);
}

} // namespace

// The controller and the notifier are held by reference and must outlive the page. Both views are
// built at once, before the signals are connected, because refresh() uses the widgets they create.
DesktopStellwickHubPage::DesktopStellwickHubPage(
    VorezController &controller, ValueNotifier<int> &subTab, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_subTab(subTab)
    , m_views(new QStackedWidget)
{
    setObjectName(QStringLiteral("desktop_stellwick_hub"));
    // The order of these two calls fixes the stack indexes: 0 is Games and 1 is Progress, the same
    // numbers tab() returns.
    m_views->addWidget(buildGames());
    m_views->addWidget(buildProgress());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_views);
    connect(&m_controller, &ChangeNotifier::changed, this, &DesktopStellwickHubPage::refresh);
    connect(&m_subTab, &ValueNotifierBase::changed, this, &DesktopStellwickHubPage::refresh);
}

DesktopStellwickHubPage::~DesktopStellwickHubPage() = default;

// A widget has one parent, so each view needs its own switch and XP button; refresh() keeps the
// pairs alike. page is the view's stack index and also its slot in both arrays.
QList<QWidget *> DesktopStellwickHubPage::actions(int page)
{
    // The switch passes its own page along, so that select() can tell which view the choice came
    // from.
    m_switches.at(std::size_t(page)) = new HubSwitch([this, page](int segment) { select(segment, page); });
    m_switches.at(std::size_t(page))->setObjectName(QStringLiteral("hub_switch_%1").arg(page));
    m_xpButtons.at(std::size_t(page)) = new XpButton([this] { openRewards(); });
    m_xpButtons.at(std::size_t(page))->setObjectName(QStringLiteral("hub_xp_%1").arg(page));
    return {m_switches.at(std::size_t(page)), m_xpButtons.at(std::size_t(page))};
}

QWidget *DesktopStellwickHubPage::buildGames()
{
    // The hub scrolls itself; the page keeps it centred and at most 720 wide.
    m_hub = new BrainTrainingScreen(m_controller, true);
    m_hub->setMaximumWidth(hubGamesWidth);
    auto *games = new QWidget;
    auto *row = new QHBoxLayout(games);
    row->setContentsMargins(0, 0, 0, 0);
    // The stretches share only what the hub leaves beyond its maximum, one half on each side.
    row->addStretch(1);
    row->addWidget(m_hub, 1000);
    row->addStretch(1);
    auto *page = new DeskPage(hubPageTitle, std::nullopt, actions(0), games, false);
    page->setObjectName(QStringLiteral("hub_games_view"));
    return page;
}

QWidget *DesktopStellwickHubPage::buildProgress()
{
    m_tiles = new StatTiles;
    m_chart = new VorezWeekChart([this] { startVorez(); });
    // No origin page is given here, so training from the card changes the tab without moving the
    // keyboard focus.
    m_brain = new BrainScoreCard([this] { select(0); });
    m_sessions = new SessionsTable;
    auto *chartCard
        = new DeskCard(m_chart, QStringLiteral("Vorez time, last 7 days"), hubCardNote(QStringLiteral("All devices")));
    auto *sessionsCard = new DeskCard(m_sessions, QStringLiteral("Recent sessions"));

    auto *progress = new QWidget;
    auto *column = new QVBoxLayout(progress);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    column->addWidget(m_tiles);
    column->addWidget(new DeskColumns(chartCard, m_brain, hubBrainColumn));
    column->addWidget(sessionsCard);
    auto *page = new DeskPage(hubPageTitle, std::nullopt, actions(1), progress, true);
    page->setObjectName(QStringLiteral("hub_progress_view"));
    return page;
}

// A value other than 1 counts as Games, so an unexpected one such as 5 still gives a valid stack
// index.
int DesktopStellwickHubPage::tab() const
{
    return m_subTab.value() == 1 ? 1 : 0;
}

// Changes the tab and carries the keyboard focus over to the other view's switch. If segment 1 is
// chosen on page 0 while that switch has the focus, segment 1 of the switch on page 1 receives it.
// Without an origin, without focus there, or when the tab stays the same, the focus is left alone.
void DesktopStellwickHubPage::select(int index, std::optional<int> fromPage)
{
    // Read before the value is set, because the change can hide this switch and take its focus
    // away.
    const bool hadFocus = fromPage && *fromPage != index && m_switches.at(std::size_t(*fromPage))->hasFocusedSegment();
    m_subTab.setValue(index);
    if (!hadFocus)
        return;
    // After the switch of the newly shown view has been laid out and shown.
    QTimer::singleShot(
        0, this, [this, index] { m_switches.at(std::size_t(index))->segment(index)->setFocus(Qt::TabFocusReason); });
}

// Computes the figures again only when the key taken from the controller differs from the stored
// one. The key must therefore cover whatever ProgressData::from() reads, or the dashboard would
// show old figures. The shared pointer lets a caller go on using its set after a newer one has
// replaced it here.
std::shared_ptr<const ProgressData> DesktopStellwickHubPage::progressData()
{
    const ProgressDataKey key = ProgressDataKey::of(m_controller);
    if (!m_data || !m_key || !(*m_key == key)) {
        m_data = std::make_shared<const ProgressData>(
            ProgressData::from(m_controller, m_controller.cognitiveEngine().history()));
        m_key = std::make_unique<ProgressDataKey>(key);
    }
    return m_data;
}

// Qt has already marked the widget visible when this event arrives, so refresh() gets past its own
// visibility check and makes up for the changes it skipped.
void DesktopStellwickHubPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
}

void DesktopStellwickHubPage::refresh()
{
    // A hidden page is brought up to date when it shows again.
    if (!isVisible())
        return;
    const int shown = tab();
    m_views->setCurrentIndex(shown);
    const std::optional<int> balance = m_controller.xpBalance();
    // The view that is not shown is updated too, so its switch and balance are already right when
    // the tab changes.
    for (std::size_t page = 0; page < 2; ++page) {
        m_switches.at(page)->setSelected(shown);
        m_xpButtons.at(page)->setBalance(balance);
    }
    // Fetched for either tab, so the figures are ready before Progress is opened. The local
    // pointer keeps them alive while refreshProgress() uses the reference.
    const std::shared_ptr<const ProgressData> data = progressData();
    if (shown == 0)
        m_hub->refresh();
    else
        refreshProgress(*data);
}

void DesktopStellwickHubPage::refreshProgress(const ProgressData &data)
{
    // Taken once, so the chart and the session list work from the same moment even around
    // midnight.
    const QDateTime now = Clock::now();
    const WeekSummary &week = data.summary;
    // Each tile takes its title and two forms of its value. They differ for the minutes, which
    // have a spoken and a short form; the other tiles pass the same text twice.
    m_tiles->setTiles({
        {QStringLiteral("Focused this week"), DeskProgressTexts::spokenMinutes(week.minutesThisWeek),
            deskMinutes(week.minutesThisWeek)},
        {QStringLiteral("Sessions this week"), QString::number(week.sessionsThisWeek),
            QString::number(week.sessionsThisWeek)},
        {QStringLiteral("Opens stopped this week"), QString::number(week.blockedThisWeek),
            QString::number(week.blockedThisWeek)},
        {QStringLiteral("Streak"), DeskProgressTexts::days(data.streakDays), DeskProgressTexts::days(data.streakDays)},
    });
    // The controller's weekly progress goes into the chart's days here; the tiles above use the
    // summary as it is.
    const std::array<int, 7> days
        = progress_statistics::raisedToServerDays(data.historyWeek, m_controller.weeklyProgress());
    m_chart->setValues(QList<int>(days.begin(), days.end()), now);
    m_brain->setData(data);
    m_sessions->setSessions(data.recent, now);
}

void DesktopStellwickHubPage::startVorez()
{
    // The shell answers with its first page: Home, or the running session's page.
    m_controller.deepLinkRoute().setValue(QStringLiteral("view_session"));
}

// The screen is created only once a Navigator has been found, so without one nothing is built or
// left without an owner.
void DesktopStellwickHubPage::openRewards()
{
    if (Navigator *navigator = Navigator::of(this))
        navigator->pushRoute(RouteKind::page, new RewardsScreen(m_controller));
}
