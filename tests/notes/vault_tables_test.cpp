/*
 * Pins down lookups that need no store or fixture: file type detection, the kind for a MIME type,
 * size texts, and the colour and icon tables. Many expected values sit right at the point where a
 * result changes, so a shifted limit or a reordered check shows up.
 */
#include "data/vault_file_types.h"
#include "data/vault_folder_icons.h"
#include "data/vault_note_colors.h"

#include <gtest/gtest.h>

namespace {

VaultFileType type(const char *mime, VaultFileKind kind)
{
    return {QString::fromLatin1(mime), kind};
}

TEST(VaultFileTypes, ExtensionThenReportedTypeThenHead)
{
    const QByteArray png("\x89PNG\r\n", 6);
    // The extension wins over the reported type, and its case does not matter.
    EXPECT_EQ(VaultFileTypes::detect(QStringLiteral("Scan.PDF"), QStringLiteral("image/png")),
        type("application/pdf", VaultFileKind::pdf));
    EXPECT_EQ(VaultFileTypes::detect(QStringLiteral("photo.xyz"), QStringLiteral("IMAGE/PNG")),
        type("image/png", VaultFileKind::image));
    // A wildcard type settles nothing, so the leading bytes decide.
    EXPECT_EQ(VaultFileTypes::detect(QStringLiteral("noext"), QStringLiteral("image/*"), png),
        type("image/png", VaultFileKind::image));
    // A name that only starts with a dot has no extension, and octet-stream counts as no answer,
    // so the head is used again.
    EXPECT_EQ(VaultFileTypes::detect(QStringLiteral(".pdf"), QStringLiteral("application/octet-stream"), png),
        type("image/png", VaultFileKind::image));
    EXPECT_EQ(VaultFileTypes::detect(QStringLiteral("x"), std::nullopt, QByteArray("PK\x03\x04rest", 8)),
        type("application/zip", VaultFileKind::archive));
    // The WEBP mark fills bytes 8 to 11, so 11 bytes are one too few. The length is given because
    // the data holds zero bytes, which would end a plain C string.
    EXPECT_EQ(VaultFileTypes::detect(QStringLiteral("x"), std::nullopt, QByteArray("RIFF\0\0\0\0WEB", 11)),
        type("application/octet-stream", VaultFileKind::other));
    EXPECT_EQ(VaultFileTypes::detect(QStringLiteral("x"), std::nullopt, QByteArray("RIFF\0\0\0\0WEBP", 12)),
        type("image/webp", VaultFileKind::image));
    EXPECT_EQ(VaultFileTypes::detect(QStringLiteral("x"), std::nullopt, QByteArray("\xFF\xD8", 2)),
        type("application/octet-stream", VaultFileKind::other));
}

TEST(VaultFileTypes, KindForMime)
{
    using K = VaultFileKind;
    for (const auto &[mime, kind] :
        {std::pair{"application/vnd.openxmlformats-officedocument.presentationml.presentation", K::presentation},
            {"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", K::spreadsheet},
            {"application/x-7z-compressed", K::archive}, {"text/rtf", K::text}, {"application/rtf", K::document},
            {"application/json", K::text}, {"audio/ogg", K::audio}, {"video/mp4", K::video},
            {"application/x-thing", K::other}}) {
        EXPECT_EQ(VaultFileTypes::kindForMime(QString::fromLatin1(mime)), kind) << mime;
    }
}

TEST(VaultFileTypes, FormatSize)
{
    // 1075 / 1024 is 1.0498 and rounds to 1.0; 1076 gives 1.0508 and so 1.1. The decimal goes at
    // 10 KB, and the unit is chosen before rounding, so 1048575 shows as 1024 KB and not as 1.0
    // MB.
    for (const auto &[bytes, text] : {std::pair<qint64, const char *>{0, "0 B"}, {1023, "1023 B"}, {1024, "1.0 KB"},
             {1075, "1.0 KB"}, {1076, "1.1 KB"}, {10239, "10.0 KB"}, {10240, "10 KB"}, {1048575, "1024 KB"},
             {1048576, "1.0 MB"}, {1572864, "1.5 MB"}, {1073741824, "1.0 GB"}, {5368709120, "5.0 GB"}}) {
        EXPECT_EQ(VaultFileTypes::formatSize(bytes), QString::fromLatin1(text)) << bytes;
    }
}

TEST(VaultTables, ColoursAndIconsNormalise)
{
    EXPECT_EQ(NoteColors::all().size(), 10);
    EXPECT_EQ(NoteColors::normalize(QStringLiteral("gray")), u"gray");
    // Keys match exactly: another case or spelling falls back to default.
    EXPECT_EQ(NoteColors::normalize(QStringLiteral("Gray")), u"default");
    EXPECT_EQ(NoteColors::normalize(QStringLiteral("grey")), u"default");
    EXPECT_EQ(NoteColors::of(QStringLiteral("teal")).accent, 0xFF14B8A6u);
    EXPECT_EQ(NoteColors::of(QStringLiteral("x")).key, u"default");
    EXPECT_EQ(FolderIcons::keys().size(), 16);
    EXPECT_EQ(FolderIcons::normalize(QStringLiteral("receipt")), u"receipt");
    EXPECT_EQ(FolderIcons::normalize(QStringLiteral("Folder")), u"folder");
    EXPECT_EQ(FolderIcons::of(QStringLiteral("nope")), FolderIcons::of(QStringLiteral("folder")));
}

} // namespace
