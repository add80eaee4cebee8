#pragma once

#include <QString>

// Peer text (program names, host errors) as it may appear in a log line: control characters removed,
// so a name cannot forge or split lines.
QString logText(const QString &text);
