/*
 * Turns stored values into what tiles show: a file kind into its label, colour and icon, a file
 * into its meta line, a count into words, and a folder into its accent colour. The functions keep
 * no state beyond one constant table, which the meta line also uses.
 */
#include "widgets/notes/vault_tile_look.h"

#include "data/vault_file_types.h"
#include "data/vault_note_colors.h"
#include "models/notes/note_folder.h"
#include "models/notes/vault_file.h"

#include <array>

const FileKindLook &fileKindLook(VaultFileKind kind)
{
    // In the order of VaultFileKind.
    static const std::array<FileKindLook, 10> looks{{
        {QStringLiteral("PDF"), 0xFFEF4444, 0xe415},
        {QStringLiteral("Image"), 0xFF8B5CF6, 0xe3f4},
        {QStringLiteral("Text"), 0xFF64748B, 0xe873},
        {QStringLiteral("Document"), 0xFF3B82F6, 0xef42},
        {QStringLiteral("Spreadsheet"), 0xFF22C55E, 0xe265},
        {QStringLiteral("Slides"), 0xFFF97316, 0xe41b},
        {QStringLiteral("Audio"), 0xFFEC4899, 0xe3a1},
        {QStringLiteral("Video"), 0xFF14B8A6, 0xe02c},
        {QStringLiteral("Archive"), 0xFFEAB308, 0xeb2c},
        {QStringLiteral("File"), 0xFF94A3B8, 0xe24d},
    }};
    // The kind's numeric value is the index, so a new kind needs its row at the same position;
    // at() throws for a value past the table. The table is static, so the returned reference stays
    // valid.
    return looks.at(std::size_t(kind));
}

QString fileMetaLine(const VaultFile &file)
{
    const QString extension = file.extension();
    const QString type = extension.isEmpty() ? fileKindLook(file.kind).label : extension.toUpper();
    return type + QStringLiteral(" · ") + VaultFileTypes::formatSize(file.sizeBytes);
}

QString itemCountLabel(int count)
{
    // Zero takes the plural: "0 items".
    return count == 1 ? QStringLiteral("1 item") : QStringLiteral("%1 items").arg(count);
}

QColor folderAccent(const NoteFolder &folder)
{
    if (NoteColors::normalize(folder.colorKey) == QStringLiteral("default"))
        return QColor::fromRgba(0xFF0066FF);
    return QColor::fromRgba(NoteColors::of(folder.colorKey).accent);
}
