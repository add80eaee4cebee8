#pragma once

#include <QString>

class VorezController;

// What the mini timer shows of the application state, read afresh at every refresh.
struct MiniTimerReading
{
    QString remaining; // "00:00" without a session
    QString title; // "Vorez" without a session
    QString endTime; // empty without a session
    double shareLeft = 1; // of the session's span, 1 without a session

    static MiniTimerReading read(const VorezController &controller);
};
