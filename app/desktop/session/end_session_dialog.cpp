/*
 * Carries the user from the wish to end a session to the actual exit. endSessionEarly() awaits the
 * dialog's answer, then opens a puzzle whose solved callback performs the exit. The dialog's
 * buttons pop the navigator with a bool, which ask() returns to its caller. Things can change
 * during both the question and the puzzle, so object lifetimes are checked after the first and the
 * session's state after the second.
 */
#include "desktop/session/end_session_dialog.h"

#include "games/views/micro_challenge/micro_challenge_recording.h"
#include "games/views/micro_challenge/micro_challenge_screen.h"
#include "navigation/navigator.h"
#include "state/guarded_task.h"
#include "state/vorez_controller.h"
#include "ui/fonts.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text.h"
#include "widgets/desk/desk_text_label.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
constexpr int contentWidth = 420;
constexpr int dialogPadding = 24;

QPushButton *dialogButton(const QString &text, const QString &key, const QString &style)
{
    auto *button = new QPushButton(text);
    button->setObjectName(key);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(deskButtonText(700, 14));
    button->setStyleSheet(style);
    return button;
}
} // namespace

EndSessionDialog::EndSessionDialog(QWidget *parent)
    : DialogSurface(contentWidth, parent)
{
    setObjectName(u"end_session_dialog"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(dialogPadding, dialogPadding, dialogPadding, 20);
    column->setSpacing(14);
    auto *title = new DeskTextLabel(u"End the session early?"_s, Fonts::text(19, 800), &Desk::text);
    title->setObjectName(u"end_session_title"_s);
    title->setWordWrap(true);
    column->addWidget(title);
    auto *text = new DeskTextLabel(u"Ending early costs 50 XP and resets your current streak. Solve a 30-second "
                                   u"puzzle first to unlock the exit."_s,
        Fonts::text(14), &Desk::mutedText);
    text->setObjectName(u"end_session_text"_s);
    text->setWordWrap(true);
    column->addWidget(text);

    auto *keep = dialogButton(u"Keep focusing"_s, u"end_session_keep"_s,
        u"QPushButton { background: transparent; border: none; padding: 8px 14px; color: %1; }"_s.arg(
            Desk::text().name()));
    auto *solve = dialogButton(u"Solve the puzzle"_s, u"end_session_solve"_s,
        u"QPushButton { background: #EF4444; color: white; border: none; border-radius: 10px; padding: 8px 18px; }"_s);
    // The popped value is what ask() receives: false keeps the session, true goes on to the
    // puzzle.
    connect(keep, &QPushButton::clicked, this, [this] { Navigator::of(this)->pop(false); });
    connect(solve, &QPushButton::clicked, this, [this] { Navigator::of(this)->pop(true); });
    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    actions->addWidget(keep);
    actions->addWidget(solve);
    column->addSpacing(6);
    column->addLayout(actions);
}

QCoro::Task<bool> EndSessionDialog::ask(QWidget *context)
{
    Navigator *navigator = Navigator::of(context);
    // Without a navigator there is nowhere to ask, which counts as a no.
    if (!navigator)
        co_return false;
    auto answered = navigator->showDialog<bool>(new EndSessionDialog);
    const std::optional<bool> solve = co_await std::move(answered);
    // A dialog closed without a value gives an empty optional, which also counts as keeping the
    // session.
    co_return solve.value_or(false);
}

// Reads the controller anew on each call, so the answer is valid only for that moment and has to
// be asked for again after a wait.
bool canEndSessionEarly(const VorezController &controller)
{
    const std::optional<VorezSession> &session = controller.activeSession();
    return session && session->isEffectivelyActive() && !controller.isForceVorezActive();
}

// When this task finishes, the puzzle has been opened or the flow has stopped; the session has not
// been ended yet. The exit comes later, from onSolved.
QCoro::Task<void> endSessionEarly(QWidget *context, VorezController &controller)
{
    // The coroutine is suspended while the dialog is open, and either object may be destroyed in
    // that time. Both are therefore tracked and tested before they are used again.
    const QPointer<QWidget> from(context);
    const QPointer<VorezController> state(&controller);
    auto asking = EndSessionDialog::ask(context);
    const bool solve = co_await asking;
    if (!solve || !from || !state)
        co_return;
    // Looked up again from the tracked widget, so no navigator pointer is kept across the wait.
    Navigator *navigator = Navigator::of(from);
    if (!navigator)
        co_return;
    // The solved callback runs after this coroutine has ended, so it captures the tracked pointer
    // and not the controller reference. It tests that pointer first, then the session, before it
    // starts the exit.
    MicroChallengeScreen::open(*navigator,
        {.requiredCorrect = 3,
            .label = u"End session (-50 XP)"_s,
            .source = u"session_exit"_s,
            .onSolved =
                [state](const CognitiveGameResult &) {
                    // The session may have ended or turned strict while the puzzle ran.
                    if (state && canEndSessionEarly(*state))
                        guarded(state->emergencyExitSession(), u"[DesktopSessionPage] "_s);
                },
            .record = recordMicroChallengeResult(*state)});
}
