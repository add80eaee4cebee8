/*
 * Turns the controller's state into the strings and the fraction that the mini timer shows.
 */
#include "desktop/mini_timer/mini_timer_reading.h"

#include "models/format_countdown.h"
#include "models/session_title.h"
#include "state/vorez_controller.h"
#include "widgets/desk/desk_text.h"

MiniTimerReading MiniTimerReading::read(const VorezController &controller)
{
    MiniTimerReading reading;
    reading.remaining = formatCountdown(controller.remainingSeconds());
    const std::optional<VorezSession> &session = controller.activeSession();
    if (!session) {
        reading.title = QStringLiteral("Vorez");
        return reading;
    }
    reading.title = sessionTitle(*session);
    reading.endTime = deskClock(session->expiresAt);
    // Progress counts up while the ring counts down: 0.25 done leaves 0.75.
    reading.shareLeft = 1.0 - session->progressFraction();
    return reading;
}
