/*
 * Builds the running session's card once in the constructor and afterwards only rewrites its
 * changing parts. The constructor ends with refresh(), which reads the session from the controller
 * and hands the progress, countdown and end clock to the ring, and the end clock to the note.
 * Strictness is fixed at construction: it decides whether the end button exists and how the note
 * begins, so a different strictness needs a new card.
 */
#include "desktop/session/session_timer_card.h"

#include "desktop/desktop_window.h"
#include "desktop/session/end_session_dialog.h"
#include "desktop/session/session_ring.h"
#include "models/format_countdown.h"
#include "state/guarded_task.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_button.h"
#include "widgets/desk/desk_card.h"
#include "widgets/desk/desk_text.h"
#include "widgets/desk/desk_text_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
constexpr int buttonHeight = 40;

// The end clock appears only in the strict wording; otherwise the note is the closing sentence
// alone.
QString closingNote(bool strict, const QString &endClock)
{
    const QString closing = u"Closing this window keeps the session running in the tray."_s;
    return strict ? u"Strict mode: locked until "_s + endClock + u". "_s + closing : closing;
}
} // namespace

SessionTimerCard::SessionTimerCard(VorezController &controller, bool strict, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_ring(new SessionRing)
    , m_note(new DeskTextLabel(QString(), Fonts::text(13), &Desk::mutedText))
    , m_strict(strict)
{
    setObjectName(u"session_timer_card"_s);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(0);
    column->addWidget(m_ring, 0, Qt::AlignHCenter);
    column->addSpacing(24);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(10);
    // Together with the equal stretch after the buttons, this keeps the group centred whether it
    // holds one button or two.
    buttons->addStretch(1);
    auto *mini = new DeskButton(
        u"Mini timer"_s, MaterialIcons::pictureInPicture, [] { DesktopWindow::instance().setMini(true); }, std::nullopt,
        std::nullopt, buttonHeight);
    mini->setObjectName(u"session_mini_timer"_s);
    buttons->addWidget(mini);
    // A strict session gets no end button at all, not a disabled one.
    if (!strict) {
        auto *end = new DeskButton(
            u"End session"_s, MaterialIcons::stop,
            [this] { guarded(endSessionEarly(this, m_controller), u"[DesktopSessionPage] "_s); },
            AppColors::pick(0xFFF87171, 0xFFB91C1C), std::nullopt, buttonHeight);
        end->setObjectName(u"session_end"_s);
        buttons->addWidget(end);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addSpacing(18);

    m_note->setObjectName(u"session_note"_s);
    m_note->setAlignment(Qt::AlignHCenter);
    m_note->setWordWrap(true);
    column->addWidget(m_note);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new DeskCard(body, std::nullopt, nullptr, QMargins(28, 28, 28, 28)));
    refresh();
}

void SessionTimerCard::refresh()
{
    const std::optional<VorezSession> &session = m_controller.activeSession();
    const QString endClock = session ? deskClock(session->expiresAt) : QString();
    // The fraction is turned round, so the ring empties as it grows: 0.25 draws 0.75 of the ring.
    // Without a session the share is 0 and the end clock is empty.
    const double progress = session ? 1.0 - session->progressFraction() : 0.0;
    m_ring->set(progress, formatCountdown(m_controller.remainingSeconds()), endClock);
    m_note->setText(closingNote(m_strict, endClock));
}
