#pragma once

#include "models/notes/vault_file_kind.h"

#include <QColor>
#include <QString>

struct NoteFolder;
struct VaultFile;

// How a kind of stored file is shown on tiles and in the trash.
struct FileKindLook
{
    QString label;
    QRgb color = 0;
    char16_t icon = 0;
};

const FileKindLook &fileKindLook(VaultFileKind kind);
// "TXT · 2.0 KB": the extension in capitals (the kind's label without one) and the size.
QString fileMetaLine(const VaultFile &file);
// "1 item", else "<n> items".
QString itemCountLabel(int count);
// The primary blue for the default colour, else the colour's accent.
QColor folderAccent(const NoteFolder &folder);
