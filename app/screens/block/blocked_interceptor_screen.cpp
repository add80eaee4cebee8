/*
 * Hosts the desktop or phone view and turns its choices into records, controller calls and
 * navigation. Each rebuild reads the controller afresh and replaces the whole view, so nothing
 * shown is updated in place. Choices come back through onAction; most pass through leave, while
 * the challenge and the pass have their own paths. In each path the callback comes last, because
 * it may close the screen.
 */
#include "screens/block/blocked_interceptor_screen.h"

#include "clock.h"
#include "games/views/micro_challenge/micro_challenge_recording.h"
#include "games/views/micro_challenge/micro_challenge_screen.h"
#include "navigation/navigator.h"
#include "platform/clock_format.h"
#include "platform/platform_caps.h"
#include "screens/block/block_screen_desktop.h"
#include "screens/block/block_screen_phone.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"

#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

BlockedInterceptorScreen::BlockedInterceptorScreen(
    QString appName, QString packageName, VorezController &controller, Callbacks callbacks, QWidget *parent)
    : QWidget(parent)
    , m_appName(std::move(appName))
    , m_packageName(std::move(packageName))
    , m_controller(controller)
    , m_callbacks(std::move(callbacks))
{
    setObjectName(u"blocked_interceptor_screen"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Views fix some colours and times as they are built, so a new theme or clock format needs a
    // whole new view.
    connect(&AppColors::instance(), &AppColors::changed, this, &BlockedInterceptorScreen::rebuild);
    connect(&ClockFormat::instance(), &ClockFormat::changed, this, &BlockedInterceptorScreen::rebuild);
    rebuild();
}

void BlockedInterceptorScreen::setProgram(QString appName, QString packageName)
{
    m_appName = std::move(appName);
    m_packageName = std::move(packageName);
    rebuild();
}

void BlockedInterceptorScreen::rebuild()
{
    BlockSituation situation = BlockSituation::of(m_controller.activeSession(), m_controller.remainingSeconds(),
        m_controller.getRuleBlockStatus(m_packageName), m_packageName);
    // No pass is offered for a block by a rule alone, in force mode or without a package to grant
    // it to. This must be read before situation is moved from below.
    const bool passOffered = !situation.ruleOnly && !m_controller.isForceVorezActive() && !m_packageName.isEmpty();
    if (m_view) {
        // The old view may still be handling an event, so its deletion waits for the event loop.
        // Hiding it at once takes it out of sight and out of the layout's sizing.
        m_view->hide();
        m_view->deleteLater();
    }
    const BlockScreenContent content{m_appName, m_packageName, std::move(situation), passOffered, Clock::nowMs()};
    const auto act = [this](BlockAction action) { onAction(action); };
    if (PlatformCaps::isDesktop())
        m_view = new BlockScreenDesktop(content, act, this);
    else
        m_view = new BlockScreenPhone(content, act, this);
    layout()->addWidget(m_view);
    // A replaced view loses the focus, and Escape with it. While this screen is hidden, the
    // desktop view takes the focus later in its showEvent.
    if (isVisible())
        m_view->setFocus(Qt::OtherFocusReason);
}

void BlockedInterceptorScreen::onAction(BlockAction action)
{
    switch (action) {
    case BlockAction::note:
        leave(u"opened_note"_s, m_callbacks.onWriteNote);
        break;
    case BlockAction::learn:
        leave(u"opened_micro_lesson"_s, m_callbacks.onGoToLearn);
        break;
    case BlockAction::read:
        // Shares its destination with learn; only the recorded word differs.
        leave(u"opened_reading"_s, m_callbacks.onGoToLearn);
        break;
    case BlockAction::brainGame:
        leave(u"opened_brain_game"_s, m_callbacks.onGoToBrainTraining);
        break;
    case BlockAction::backToWork:
        leave(u"returned_to_vorez"_s, m_callbacks.onReturnToVorez);
        break;
    case BlockAction::challenge:
        startMicroChallenge();
        break;
    case BlockAction::emergencyPass:
        requestEmergencyPass();
        break;
    }
}

void BlockedInterceptorScreen::leave(const QString &actionTaken, const std::function<void()> &callback)
{
    m_controller.recordBlockedAttempt(m_appName, m_packageName, actionTaken);
    m_controller.clearInterceptedEvent();
    // The callback closes this screen: keep a copy that outlives it.
    const std::function<void()> leaving = callback;
    if (leaving)
        leaving();
}

void BlockedInterceptorScreen::startMicroChallenge()
{
    // Checked before recording, so a challenge that can't open leaves no attempt behind.
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        return;
    m_controller.recordBlockedAttempt(m_appName, m_packageName, u"micro_challenge"_s);
    // The challenge may outlast this screen; the pointer then turns null and onSolved does
    // nothing.
    const QPointer<BlockedInterceptorScreen> self(this);
    MicroChallengeScreen::open(*navigator,
        {.requiredCorrect = 0,
            .label = u"Back to Vorez"_s,
            .source = u"blocked_interceptor"_s,
            .onSolved =
                [self](const CognitiveGameResult &) {
                    if (!self)
                        return;
                    // The event is cleared here only once the puzzle is solved, so opening it does
                    // not by itself end the interception.
                    self->m_controller.clearInterceptedEvent();
                    const std::function<void()> returning = self->m_callbacks.onReturnToVorez;
                    if (returning)
                        returning();
                },
            .record = recordMicroChallengeResult(m_controller)});
}

void BlockedInterceptorScreen::requestEmergencyPass()
{
    // Checked again at the click, since force mode may have begun after the view was built.
    if (m_passRequested || m_packageName.isEmpty() || m_controller.isForceVorezActive())
        return;
    // Set before the controller calls, so a second click or a nested call can't grant another
    // pass.
    m_passRequested = true;
    m_controller.recordBlockedAttempt(m_appName, m_packageName, u"emergency_pass"_s);
    m_controller.grantEmergencyUnblockPass(m_packageName);
    m_controller.clearInterceptedEvent();
    const std::function<void()> returning = m_callbacks.onReturnToVorez;
    // A screen that is no longer visible still grants the pass but does not navigate.
    if (isVisible() && returning)
        returning();
}
