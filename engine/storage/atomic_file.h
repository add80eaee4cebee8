#pragma once

#include <QByteArray>
#include <QString>

// Replaces a file atomically: a private temporary file (mode 0600) is written, flushed to disk
// and renamed over the target. Returns an empty text on success, else the system's error text.
QString writeFileAtomically(const QString &path, const QByteArray &bytes);
