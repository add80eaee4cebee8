#pragma once

#include "channels/encodable_value.h"
#include "platform/platform.h"

#include <optional>
#include <QString>

// Reads a call's arguments by the host's rules: they count only as a map, and an entry of the
// wrong kind reads as missing, so every method falls back to its default and never fails.
class ChannelArguments final
{
public:
    explicit ChannelArguments(const EncodableValue &arguments);

    // The arguments as they came.
    const EncodableValue &value() const { return m_value; }
    const EncodableValue *find(QStringView name) const;
    std::optional<bool> optBool(QStringView name) const;
    bool readBool(QStringView name, bool fallback) const { return optBool(name).value_or(fallback); }
    std::optional<QString> optString(QStringView name) const;
    QString readString(QStringView name) const { return optString(name).value_or(QString()); }
    // A double or an integer of either width.
    double readNumber(QStringView name, double fallback) const;
    // Only the 32-bit integer kind.
    int readInt32(QStringView name, int fallback) const;
    // "hwnd" as a 32-bit or 64-bit integer; 0 otherwise.
    Platform::WindowId readWindowHandle() const;
    const EncodableMap *readMap(QStringView name) const;

private:
    const EncodableValue &m_value;
    const EncodableMap *m_map;
};
