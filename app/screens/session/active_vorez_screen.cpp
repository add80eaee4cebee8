/*
 * Shows the running session as one scrolling column and offers the early exit only while the
 * session is not strict. refresh() reads the state from the controller and hands it to the ring,
 * the pill, the apps card, the capture card and the exit row. It runs on the controller's notices
 * while the screen is visible, on theme changes and on being shown. The exit goes from the banner
 * through askEmergencyExit() and its dialog to openExitPuzzle(), and only a solved puzzle reaches
 * the controller, after one more check.
 */
#include "screens/session/active_vorez_screen.h"

#include "desktop/session/end_session_dialog.h"
#include "games/views/micro_challenge/micro_challenge_recording.h"
#include "games/views/micro_challenge/micro_challenge_screen.h"
#include "models/format_countdown.h"
#include "models/session_app.h"
#include "navigation/navigator.h"
#include "screens/allowed_apps/allowed_apps_screen.h"
#include "screens/notes/capture_thought_card.h"
#include "screens/session/next_unlock_pill.h"
#include "screens/session/phone_session_ring.h"
#include "screens/session/running_session_rules.h"
#include "state/guarded_task.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/accent.h"
#include "widgets/blocking/browser_block_notice.h"
#include "widgets/blocking/session_apps_card.h"
#include "widgets/blocking_paused_banner.h"
#include "widgets/centred_scroll.h"
#include "widgets/custom_button.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/dialog_surface.h"
#include "widgets/icon_view.h"
#include "widgets/profile_avatar_button/profile_avatar_button.h"
#include "widgets/tap_card.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The "Solve Puzzle" button repeats this colour as #EF4444 in its style sheet, so the two change
// together.
constexpr QRgb activeVorezRed = 0xFFEF4444;

// A wrapping label that lets the mouse through, so a card that is itself a button, like the exit
// banner, can also be pressed on its text.
DeskTextLabel *activeVorezText(const QString &text, const QFont &font, std::function<QColor()> color)
{
    auto *label = new DeskTextLabel(text, font, std::move(color));
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// The header's brain glyph in a round sky-blue badge.
class ActiveVorezBadge final : public QWidget
{
public:
    ActiveVorezBadge() { setFixedSize(32, 32); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = QColor::fromRgba(Accent::sky);
        // The disc is a 16 percent tint of the same blue in which the glyph is then drawn at full
        // strength.
        fill.setAlphaF(0.16);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(QRectF(rect()));
        MaterialIcons::paint(painter, QRectF(rect()), MaterialIcons::psychology, 18, QColor::fromRgba(Accent::sky));
    }
};

// "Emergency Exit": what ending early costs; true for "Solve Puzzle", none for a tap outside.
class EmergencyExitDialog final : public DialogSurface
{
public:
    EmergencyExitDialog()
        : DialogSurface(360)
    {
        setObjectName(u"emergency_exit_dialog"_s);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(24, 24, 24, 20);
        column->setSpacing(12);
        auto *titleRow = new QHBoxLayout;
        titleRow->setSpacing(10);
        titleRow->addWidget(new IconView(0xe002, 24, QColor::fromRgba(activeVorezRed)));
        titleRow->addWidget(activeVorezText(u"Emergency Exit"_s, Fonts::text(19, 800), &Desk::text), 1);
        column->addLayout(titleRow);
        column->addWidget(activeVorezText(u"Ending early costs 50 XP and resets your current streak. To unlock the "
                                          u"exit, solve a 30-second puzzle first."_s,
            Fonts::text(14), &Desk::mutedText));
        auto *stay = new QPushButton(u"Stay Locked In"_s);
        stay->setObjectName(u"emergency_exit_stay"_s);
        stay->setFlat(true);
        stay->setFont(Fonts::text(14, 700));
        stay->setStyleSheet(u"QPushButton { color: %1; border: none; padding: 8px 12px; }"_s.arg(Desk::text().name()));
        auto *solve = new QPushButton(u"Solve Puzzle"_s);
        solve->setObjectName(u"emergency_exit_solve"_s);
        solve->setFont(Fonts::text(14, 700));
        solve->setStyleSheet(
            u"QPushButton { background: #EF4444; color: white; border: none; border-radius: 10px; padding: 8px 16px; }"_s);
        // Both buttons take a navigator for granted, because askEmergencyExit() shows the dialog
        // through one. Staying pops false and a tap outside gives no value; the caller treats them
        // alike.
        connect(stay, &QPushButton::clicked, this, [this] { Navigator::of(this)->pop(false); });
        connect(solve, &QPushButton::clicked, this, [this] { Navigator::of(this)->pop(true); });
        auto *actions = new QHBoxLayout;
        actions->addStretch(1);
        actions->addWidget(stay);
        actions->addWidget(solve);
        column->addSpacing(4);
        column->addLayout(actions);
    }
};

} // namespace

// exitBanner() already runs in the initialiser list, so it may only use what needs no later
// member. The widgets made here without a parent are adopted when they join the layouts below.
ActiveVorezScreen::ActiveVorezScreen(
    VorezController &controller, std::function<void()> onStartBrainDrills, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_onStartBrainDrills(std::move(onStartBrainDrills))
    , m_ring(new PhoneSessionRing)
    , m_pill(new NextUnlockPill)
    , m_browserNotice(new BrowserBlockNotice)
    , m_appsCard(new SessionAppsCard(controller,
          [this] {
              if (Navigator *navigator = Navigator::of(this))
                  navigator->pushRoute(RouteKind::page, new AllowedAppsScreen(m_controller));
          }))
    , m_captureSlot(new QVBoxLayout)
    , m_exitBanner(exitBanner())
    , m_strictNotice(new QWidget)
    , m_strictText(activeVorezText({}, Fonts::text(14, 600), &Desk::mutedText))
{
    setObjectName(u"active_vorez_screen"_s);
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(20, 16, 20, 28);
    layout->setSpacing(16);
    layout->addWidget(header());
    auto *line
        = activeVorezText(u"Stay focused. Your future self will thank you."_s, Fonts::text(14), &Desk::mutedText);
    line->setAlignment(Qt::AlignCenter);
    layout->addWidget(line);
    layout->addWidget(new BlockingPausedBanner(controller));
    layout->addWidget(m_ring, 0, Qt::AlignHCenter);
    layout->addWidget(m_pill, 0, Qt::AlignHCenter);
    layout->addWidget(m_browserNotice);
    layout->addWidget(m_appsCard);
    // The slot is empty at first; refresh() puts the capture card into it, and the layout keeps
    // its place between the apps card and the brain card.
    m_captureSlot->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_captureSlot);
    layout->addWidget(brainCard());
    layout->addWidget(m_exitBanner);
    // Stands below the exit banner in the column, but refresh() shows exactly one of the two.
    m_strictNotice->setObjectName(u"strict_lock_notice"_s);
    auto *strictRow = new QHBoxLayout(m_strictNotice);
    strictRow->setContentsMargins(0, 4, 0, 4);
    strictRow->setSpacing(8);
    strictRow->addStretch(1);
    strictRow->addWidget(new IconView(MaterialIcons::lockClock, 20, Desk::mutedText()));
    m_strictText->setObjectName(u"strict_lock_text"_s);
    // activeVorezText() turns wrapping on; here it is turned off again so the notice stays one
    // line, centred by the stretches on both sides.
    m_strictText->setWordWrap(false);
    strictRow->addWidget(m_strictText);
    strictRow->addStretch(1);
    layout->addWidget(m_strictNotice);
    layout->addStretch(1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(plainScroll(column));

    // Notices are skipped while the screen is hidden, which spares the work; showEvent() catches
    // up on what was missed.
    connect(&controller, &ChangeNotifier::changed, this, [this] {
        if (isVisible())
            refresh();
    });
    connect(&AppColors::instance(), &AppColors::changed, this, &ActiveVorezScreen::refresh);
    refresh();
}

QWidget *ActiveVorezScreen::header()
{
    auto *bar = new QWidget;
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    // As wide as the avatar, so the title stays centred.
    row->addSpacing(36);
    row->addStretch(1);
    row->addWidget(new ActiveVorezBadge);
    auto *title = new DeskTextLabel(u"Vorez Mode"_s, Fonts::text(20, 800), &Desk::text);
    title->setObjectName(u"active_vorez_title"_s);
    row->addWidget(title);
    row->addWidget(new IconView(MaterialIcons::lock, 18, Desk::mutedText()));
    row->addStretch(1);
    row->addWidget(new ProfileAvatarButton(m_controller, 36));
    return bar;
}

QWidget *ActiveVorezScreen::brainCard()
{
    auto *card = new TapCard(u"active_vorez_brain_card"_s, TapCard::surface(18));
    card->unsetCursor(); // only its button acts
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(18, 16, 18, 18);
    column->setSpacing(8);
    column->addWidget(activeVorezText(u"Cognitive Brain Training"_s, Fonts::text(17, 800), &Desk::text));
    column->addWidget(activeVorezText(
        u"You're in a vorez session. Train your memory & reaction speed!"_s, Fonts::text(14), &Desk::mutedText));
    auto *start = new CustomButton(
        u"Start Brain Drills"_s,
        [this] {
            if (m_onStartBrainDrills)
                m_onStartBrainDrills();
        },
        MaterialIcons::psychology);
    start->setObjectName(u"start_brain_drills"_s);
    column->addWidget(start);
    return card;
}

// The whole card is the button. A click starts askEmergencyExit() as a guarded task, since a plain
// slot cannot wait for the dialog.
QWidget *ActiveVorezScreen::exitBanner()
{
    auto *banner = new TapCard(u"active_vorez_exit_banner"_s, TapCard::tinted(activeVorezRed, 18));
    auto *row = new QHBoxLayout(banner);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(10);
    auto *shield = new IconView(MaterialIcons::shield, 20, QColor::fromRgba(activeVorezRed));
    // Otherwise a press on the icon might not reach the card beneath it.
    shield->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(shield);
    row->addWidget(activeVorezText(u"Solve a puzzle to exit (-50 XP)"_s, Fonts::text(14, 700),
                       [] { return QColor::fromRgba(activeVorezRed); }),
        1);
    connect(
        banner, &QAbstractButton::clicked, this, [this] { guarded(askEmergencyExit(), u"[ActiveVorezScreen] "_s); });
    return banner;
}

// Brings the whole column in line with the controller and can be called at any time, also without
// a session: then the app list is empty and the capture card is taken away.
void ActiveVorezScreen::refresh()
{
    const std::optional<VorezSession> &session = m_controller.activeSession();
    // Points into the controller's own session, so it is good for this call only and must not be
    // stored.
    const VorezSession *current = session ? &*session : nullptr;
    const bool perApp = RunningSessionRules::perAppView(current);
    const QList<SessionApp> apps = current ? SessionApp::of(*current, m_controller.apps()) : QList<SessionApp>();
    // Holds pointers into apps, which therefore must not change or go away before the pill has
    // been set.
    QList<const SessionApp *> locked;
    for (const SessionApp &app : apps) {
        if (app.isLocked())
            locked.append(&app);
    }
    // The ring gets the share that is left, not the share done: a progress of 0.25 is handed over
    // as 0.75. The dots dereference current, which relies on perAppView() being false when there
    // is no session.
    m_ring->set(1 - m_controller.progressFraction(), formatCountdown(m_controller.remainingSeconds()),
        RunningSessionRules::ringLabel(apps, perApp),
        perApp ? RunningSessionRules::unlockDots(*current, apps) : QList<RunningSessionRules::UnlockDot>());
    // The pill needs at least two locked apps; with a single one it stays hidden. It is given the
    // first locked app in the order of SessionApp::of().
    const bool pill = perApp && locked.size() > 1;
    if (pill)
        m_pill->set(*locked.first());
    m_pill->setVisible(pill);
    m_appsCard->refresh();
    const QString sessionId = current ? current->id : QString();
    // The capture card is replaced only when the session's id changes, so the frequent refreshes
    // leave the card and whatever it holds alone. When the session ends the id becomes empty, the
    // old card goes and no new one is made.
    if (sessionId != m_captureSessionId) {
        m_captureSessionId = sessionId;
        if (m_capture) {
            // deleteLater() acts only once control is back in the event loop, so the old card is
            // hidden first, or it would show beside the new one until then.
            m_capture->hide();
            m_capture->deleteLater();
        }
        if (current) {
            m_capture = new CaptureThoughtCard(m_controller.notes(), *current);
            m_captureSlot->addWidget(m_capture);
        }
    }
    // A strict session has no early exit, so the banner gives way to the notice, whose text is
    // worked out only in that case.
    const bool strict = m_controller.isForceVorezActive();
    m_exitBanner->setVisible(!strict);
    m_strictNotice->setVisible(strict);
    if (strict)
        m_strictText->setText(RunningSessionRules::strictLockText(current));
}

QCoro::Task<void> ActiveVorezScreen::askEmergencyExit()
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        co_return;
    // The screen may be destroyed while the dialog is open, so it is reached only through this
    // pointer after the wait.
    const QPointer<ActiveVorezScreen> self(this);
    auto asking = navigator->showDialog<bool>(new EmergencyExitDialog);
    const std::optional<bool> solve = co_await std::move(asking);
    // No answer and "Stay Locked In" both end here with the session untouched; only true goes on
    // to the puzzle.
    if (self && solve.value_or(false))
        self->openExitPuzzle();
}

// Opens the puzzle and returns at once; the session is ended later by onSolved, if at all.
void ActiveVorezScreen::openExitPuzzle()
{
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    // The callback holds the controller weakly and not this screen, so it still works when the
    // screen has gone and does nothing when the controller has.
    const QPointer<VorezController> state(&m_controller);
    MicroChallengeScreen::open(*navigator,
        {.requiredCorrect = 3,
            .label = u"End Session (-50 XP)"_s,
            .source = u"session_exit"_s,
            .onSolved =
                [state](const CognitiveGameResult &) {
                    // The session may have ended, lapsed or turned strict while the puzzle ran.
                    if (state && canEndSessionEarly(*state))
                        guarded(state->emergencyExitSession(), u"[ActiveVorezScreen] "_s);
                },
            .record = recordMicroChallengeResult(m_controller)});
}

// Like the three getters below, this asks the ring and not the controller, so it tells what the
// ring holds, which can lag behind while the screen is hidden.
QString ActiveVorezScreen::countdown() const
{
    return m_ring->countdown();
}

int ActiveVorezScreen::countdownSize() const
{
    return m_ring->countdownSize();
}

QString ActiveVorezScreen::ringLabel() const
{
    return m_ring->label();
}

// The share as the ring's painter has it, where 1 is a full arc; it is not worked out again from
// the controller.
double ActiveVorezScreen::arcShare() const
{
    return m_ring->painter().progress;
}

// The colour is picked at each paint, so a repaint after a theme change needs no stored colour to
// be updated.
void ActiveVorezScreen::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), AppColors::pick(0xFF080D1A, 0xFFF8FAFC));
}

void ActiveVorezScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Makes up for the controller's notices that were ignored while the screen was hidden; without
    // it old figures would stand until the next notice.
    refresh();
}
