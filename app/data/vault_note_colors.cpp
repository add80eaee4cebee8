/*
 * Holds the fixed colour table and finds its rows by key. An empty or unknown key falls back to
 * the first row, so that row has to stay "default".
 */
#include "data/vault_note_colors.h"

const QList<NoteColor> &NoteColors::all()
{
    static const QList<NoteColor> table{
        {QStringLiteral("default"), QStringLiteral("Default"), 0xFFFFFFFF, 0xFF151D30, 0xFF64748B},
        {QStringLiteral("red"), QStringLiteral("Red"), 0xFFFEE2E2, 0xFF3A1D24, 0xFFEF4444},
        {QStringLiteral("orange"), QStringLiteral("Orange"), 0xFFFFEDD5, 0xFF3A2A1A, 0xFFF97316},
        {QStringLiteral("yellow"), QStringLiteral("Yellow"), 0xFFFEF9C3, 0xFF353216, 0xFFEAB308},
        {QStringLiteral("green"), QStringLiteral("Green"), 0xFFDCFCE7, 0xFF16322A, 0xFF22C55E},
        {QStringLiteral("teal"), QStringLiteral("Teal"), 0xFFCCFBF1, 0xFF123236, 0xFF14B8A6},
        {QStringLiteral("blue"), QStringLiteral("Blue"), 0xFFDBEAFE, 0xFF172A4A, 0xFF3B82F6},
        {QStringLiteral("purple"), QStringLiteral("Purple"), 0xFFEDE9FE, 0xFF2A2248, 0xFF8B5CF6},
        {QStringLiteral("pink"), QStringLiteral("Pink"), 0xFFFCE7F3, 0xFF3A1F32, 0xFFEC4899},
        {QStringLiteral("gray"), QStringLiteral("Gray"), 0xFFF1F5F9, 0xFF1F2937, 0xFF94A3B8},
    };
    return table;
}

// The reference points into the static table, so callers may keep it. The comparison is
// case-sensitive, and "Red" gets the default row.
const NoteColor &NoteColors::of(const QString &key)
{
    for (const NoteColor &row : all()) {
        if (row.key == key)
            return row;
    }
    return all().front();
}

QString NoteColors::normalize(const QString &key)
{
    // Going through of() keeps the stored key and the colours shown on the same fallback.
    return of(key).key;
}
