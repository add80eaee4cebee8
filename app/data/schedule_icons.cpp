/*
 * Translates between stored icon values and glyphs through two fixed tables. Any stored value is
 * first normalised to a current key, and the key then selects the glyph. Both steps fall back to
 * "target", so unknown input still yields an icon.
 */
#include "schedule_icons.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

struct IconRow
{
    QString key;
    char16_t glyph; // Material Icons code point
};

const std::array<IconRow, 14> &iconRows()
{
    static const std::array<IconRow, 14> rows{{
        {u"target"_s, 0xe8e1}, // track_changes
        {u"brain"_s, 0xea4a}, // psychology
        {u"book"_s, 0xea19}, // menu_book
        {u"laptop"_s, 0xe31e}, // laptop
        {u"work"_s, 0xe8f9}, // work
        {u"moon"_s, 0xe51c}, // dark_mode
        {u"gym"_s, 0xeb43}, // fitness_center
        {u"dinner"_s, 0xe56c}, // restaurant
        {u"salad"_s, 0xea61}, // lunch_dining
        {u"graduation"_s, 0xe80c}, // school
        {u"meditation"_s, 0xea78}, // self_improvement
        {u"pen"_s, 0xe3c9}, // edit
        {u"leaf"_s, 0xea35}, // eco
        {u"alarm"_s, 0xe855}, // alarm
    }};
    return rows;
}

struct LegacyEmoji
{
    QString emoji;
    QString key;
};

const std::array<LegacyEmoji, 13> &legacyEmoji()
{
    static const std::array<LegacyEmoji, 13> rows{{
        {u"\U0001F3AF"_s, u"target"_s},
        {u"\U0001F9E0"_s, u"brain"_s},
        {u"\U0001F4DA"_s, u"book"_s},
        {u"\U0001F4BB"_s, u"laptop"_s},
        {u"\U0001F319"_s, u"moon"_s},
        {u"\U0001F3CB\uFE0F"_s, u"gym"_s},
        {u"\U0001F37D\uFE0F"_s, u"dinner"_s},
        {u"\U0001F957"_s, u"salad"_s},
        {u"\U0001F393"_s, u"graduation"_s},
        {u"\U0001F9D8"_s, u"meditation"_s},
        {u"\u270D\uFE0F"_s, u"pen"_s},
        {u"\U0001F33F"_s, u"leaf"_s},
        {u"\u23F0"_s, u"alarm"_s},
    }};
    return rows;
}

} // namespace

const QStringList &ScheduleIcons::keys()
{
    static const QStringList list = [] {
        QStringList out;
        for (const IconRow &row : iconRows())
            out.append(row.key);
        return out;
    }();
    return list;
}

QChar ScheduleIcons::of(const QString &key)
{
    for (const IconRow &row : iconRows()) {
        if (row.key == key)
            return QChar(row.glyph);
    }
    // The fallback is whichever row stands first, so "target" must stay at the front to agree with
    // defaultKey.
    return QChar(iconRows().front().glyph);
}

QString ScheduleIcons::normalize(const std::optional<QString> &value)
{
    if (!value)
        return defaultKey;
    // Current keys are tested first, so an already normalised value passes through unchanged.
    if (keys().contains(*value))
        return *value;
    for (const LegacyEmoji &row : legacyEmoji()) {
        if (row.emoji == *value)
            return row.key;
    }
    return defaultKey;
}
