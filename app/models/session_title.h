#pragma once

#include <QString>

struct VorezSession;

// A running session's title: its learning topic when it has one, else its activity's name.
QString sessionTitle(const VorezSession &session);
