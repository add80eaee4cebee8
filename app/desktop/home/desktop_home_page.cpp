/*
 * Builds the desktop landing page from separate cards and keeps them in step with the controller.
 * A controller change goes through refreshIfShown, which either refills the header, pills and
 * cards at once or marks the page stale until showEvent. The start card's button and the
 * start-request notifier both lead to the start coroutine, which asks for confirmation, checks
 * permissions and then starts the session. m_starting covers that whole run, so a second request
 * during it returns early. The page can be deleted while the coroutine is suspended, so members
 * are touched after an await only once a QPointer shows the page still exists.
 */
#include "desktop/home/desktop_home_page.h"

#include "desktop/home/home_block_list.h"
#include "desktop/home/home_brain_card.h"
#include "desktop/home/home_start_card.h"
#include "desktop/home/home_texts.h"
#include "desktop/home/home_today_card.h"
#include "desktop/shell_reads.h"
#include "desktop/start_dialog/desktop_start_dialog.h"
#include "navigation/navigator.h"
#include "screens/brain/daily_challenge_screen.h"
#include "screens/streak/streak_screen.h"
#include "state/guarded_task.h"
#include "state/vorez_controller.h"
#include "ui/material_icons.h"
#include "widgets/blocking/next_vorez_card.h"
#include "widgets/blocking_permissions.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_columns.h"
#include "widgets/desk/desk_page.h"
#include "widgets/desk/desk_page_header.h"
#include "widgets/desk/desk_pill.h"
#include "widgets/home_greetings.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

const QString startErrorPrefix = QStringLiteral("[DesktopHome] start error: ");
constexpr int sideWidth = 340;

// The streak pill as one button for assistive tools.
class StreakPill final : public QAbstractButton
{
public:
    StreakPill()
        : m_pill(new DeskPill(
            QString(), {.icon = MaterialIcons::localFireDepartment, .iconColor = QColor::fromRgba(0xFFF59E0B)}, this))
    {
        setObjectName(QStringLiteral("home_streak"));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Presses on the child pill go to this button, so clicked fires wherever on the pill the
        // user presses.
        m_pill->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setDays(int days)
    {
        // One label feeds the drawn pill, the button text and the accessible name, so what is seen
        // and what is read aloud cannot drift apart.
        const QString label = HomeTexts::streakLabel(days);
        m_pill->setLabel(label);
        setText(label);
        setAccessibleName(label + QStringLiteral(". Open streak"));
        // No layout manages the pill inside the button, so it is resized by hand. updateGeometry
        // then tells the outer layout that this fixed-size button has a new size hint.
        m_pill->resize(m_pill->sizeHint());
        updateGeometry();
    }

    QSize sizeHint() const override { return m_pill->sizeHint(); }

protected:
    // QAbstractButton leaves paintEvent pure virtual, so an override is required. It stays empty
    // because the child pill does the drawing.
    void paintEvent(QPaintEvent *) override { }

private:
    DeskPill *m_pill;
};

// Without a user, firstName receives an empty string.
QString greetingName(const VorezController &controller)
{
    const std::optional<UserProfile> user = controller.user();
    return HomeGreetings::firstName(user ? user->name : QString());
}

} // namespace

DesktopHomePage::DesktopHomePage(VorezController &controller, ValueNotifier<int> &startRequest,
    std::function<void()> openSchedule, std::function<void()> openGames, std::function<void()> openProgress,
    QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_openSchedule(std::move(openSchedule))
    , m_streak(new StreakPill)
    , m_xp(new DeskPill(QString(), {.icon = MaterialIcons::bolt, .iconColor = QColor::fromRgba(0xFF38BDF8)}))
    , m_startCard(new HomeStartCard(controller, [this] { guarded(start(), startErrorPrefix); }))
    , m_today(new HomeTodayCard)
    , m_next(new NextVorezCard(controller,
          {.card = &Desk::surface, .border = &Desk::hairline, .title = &Desk::text, .muted = &Desk::mutedText},
          [this] {
              // The callback may be empty, and calling an empty std::function throws.
              if (m_openSchedule)
                  m_openSchedule();
          }))
    , m_brain(new HomeBrainCard(std::move(openProgress), std::move(openGames),
          [this] { DailyChallengeScreen::open(this, m_controller, false); }))
{
    setObjectName(QStringLiteral("desktop_home"));
    m_xp->setObjectName(QStringLiteral("home_xp"));
    connect(m_streak, &QAbstractButton::clicked, this, [this] {
        // The navigator is looked up at click time, when the page sits in its window. If none is
        // found, the click does nothing.
        if (Navigator *navigator = Navigator::of(this))
            navigator->pushRoute(RouteKind::page, new StreakScreen(m_controller));
    });

    auto *side = new QWidget;
    auto *sideColumn = new QVBoxLayout(side);
    sideColumn->setContentsMargins(0, 0, 0, 0);
    sideColumn->setSpacing(20);
    sideColumn->addWidget(m_today);
    sideColumn->addWidget(m_next);
    sideColumn->addWidget(m_brain);
    // The stretch takes the spare height, so the three cards stay together at the top of the
    // column.
    sideColumn->addStretch(1);

    const HomeGreeting greeting = HomeGreetings::forLaunch(greetingName(controller));
    auto *page = new DeskPage(
        greeting.greeting, greeting.tagline, {m_streak, m_xp}, new DeskColumns(m_startCard, side, sideWidth), true);
    // refresh() writes through m_header without a null check, so this must be set before the first
    // refresh at the end of the constructor.
    m_header = page->header();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);

    connect(&m_controller, &ChangeNotifier::changed, this, &DesktopHomePage::refreshIfShown);
    setStartRequest(startRequest);
    refresh();
}

void DesktopHomePage::setStartRequest(ValueNotifier<int> &startRequest)
{
    // Following the same notifier twice would otherwise replace a working connection for nothing.
    // m_startRequest is a QPointer, so it becomes null when its notifier is destroyed, and a new
    // one at the same address is not mistaken for the old.
    if (m_startRequest == &startRequest)
        return;
    // On the first call the connection is still default-constructed, and disconnecting it has no
    // effect.
    disconnect(m_startSubscription);
    m_startRequest = &startRequest;
    m_startSubscription = connect(&startRequest, &ValueNotifierBase::changed, this, &DesktopHomePage::onStartRequest);
}

// The state object changes every second while a session runs, and the session page covers this
// one meanwhile: a hidden page catches up when it is shown again.
void DesktopHomePage::refreshIfShown()
{
    // isVisible() is also false when only a parent is hidden, which covers a page lying inside a
    // hidden container.
    if (isVisible())
        refresh();
    else
        m_stale = true;
}

void DesktopHomePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_stale)
        refresh();
}

void DesktopHomePage::refresh()
{
    m_stale = false;
    // The greeting of this launch stays; only the name in it follows the profile.
    const HomeGreeting greeting = HomeGreetings::forLaunch(greetingName(m_controller));
    m_header->setTitle(greeting.greeting);
    m_header->setSubtitle(greeting.tagline);
    // StreakPill is local to this file, so the header can only name its base class. The cast holds
    // because the constructor sets m_streak to a StreakPill and nothing reassigns it.
    static_cast<StreakPill *>(m_streak)->setDays(m_controller.displayStreakDays());
    m_xp->setLabel(QString::number(ShellReads::desktopXp(m_controller)) + QStringLiteral(" XP"));
    m_startCard->refresh();
    m_today->refresh(m_controller);
    m_next->refresh();
    m_brain->refresh(m_controller);
}

// The notifier's value is not read: each change signal counts as one request to start.
void DesktopHomePage::onStartRequest()
{
    if (m_controller.isSessionActive())
        return;
    guarded(start(), startErrorPrefix);
}

QCoro::Task<void> DesktopHomePage::start()
{
    // This reference lives in the coroutine frame, so the controller can still be reached after an
    // await without going through a page that may be gone.
    VorezController &controller = m_controller;
    if (m_starting || controller.isSessionActive())
        co_return;
    const QList<AppInfo> picked = HomeBlockList::picked(controller.apps());
    const QStringList sites = HomeBlockList::sites();
    // With nothing to block, the run ends quietly before any dialog appears. The start card's
    // label already tells the user to pick something.
    if (picked.isEmpty() && sites.isEmpty())
        co_return;
    // The settings, packages and names are copied before the first await, so the session uses the
    // values the dialog showed even if the controller's change meanwhile.
    const QuickStartSettings settings = controller.quickStartSettings();
    QStringList names;
    QStringList packages;
    for (const AppInfo &app : picked) {
        names.append(app.name);
        packages.append(app.packageName);
    }
    // Set before the first suspension, so a second request made while the dialog is open stops at
    // the check above. Each later exit has to clear it if the page still exists, or no further
    // start would be possible.
    m_starting = true;
    QPointer<DesktopHomePage> self(this);
    try {
        auto asking
            = DesktopStartDialog::show(this, settings.durationMinutes, names, sites, settings.mode == VorezMode::force);
        const std::optional<bool> answer = co_await std::move(asking);
        // The shell puts the session page in the Home page's place once a session runs, so a
        // session that started meanwhile (a schedule) means the page is no longer shown.
        if (!self)
            co_return;
        // The comparison treats an empty answer like false. The session check is repeated because
        // the one at the top may be outdated by the time the dialog closes.
        if (answer != true || controller.isSessionActive()) {
            m_starting = false;
            co_return;
        }
        auto permitting = ensureBlockingPermissions(controller);
        const bool permitted = co_await std::move(permitting);
        if (!self)
            co_return;
        if (!permitted) {
            m_starting = false;
            co_return;
        }
        // Websites follow from the bridge's list once the session is active.
        auto starting = controller.startSession(
            settings.activityType, packages, settings.durationMinutes, settings.mode, settings.learningTopic);
        co_await std::move(starting);
    } catch (...) {
        // A failure must release the flag too. The exception then travels on to whoever runs the
        // task, such as the guarded() calls with the start prefix.
        if (self)
            self->m_starting = false;
        throw;
    }
    if (self)
        m_starting = false;
}
