#pragma once

#include <optional>
#include <QChar>
#include <QString>
#include <QStringList>

// The fixed table of schedule icons: the keys records store, the glyph of each key in the
// Material Icons font, and the emoji that older records stored instead of keys.
class ScheduleIcons final
{
public:
    static inline const QString defaultKey = QStringLiteral("target");

    // The 14 keys in the editor's order.
    static const QStringList &keys();
    // The glyph of a key; an unknown key shows the glyph of "target".
    static QChar of(const QString &key);
    // A stored icon value as a key: a key stays, a legacy emoji becomes its key, anything else "target".
    static QString normalize(const std::optional<QString> &value);
};
