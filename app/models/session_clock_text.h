#pragma once

#include <QtGlobal>

class QString;

// A clock time of the session views ("3:05 PM"): the local hour and minute, always on the 12-hour
// clock with its AM or PM, whatever the system's 24-hour preference (the sheet that adds apps, its
// message, the per-app unlock times and the commitment dialog all write it so).
QString sessionClockText(qint64 epochMs);
