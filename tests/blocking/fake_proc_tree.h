#pragma once

#include <QString>

// Adds one process to a fake process folder: an "exe" link (none when exe is empty), "comm" and a
// "status" with the parent and the real uid.
void addFakeProcess(const QString &root, qint64 pid, const QString &exe, const QString &comm, uint uid, qint64 parent);
