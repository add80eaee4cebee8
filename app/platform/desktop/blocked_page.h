#pragma once

#include <QByteArray>
#include <QString>

// The page a plain request for a blocked site gets, UTF-8 HTML naming the domain.
QByteArray blockedPage(const QString &domain);
