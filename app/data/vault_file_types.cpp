/*
 * Works out the media type and kind of a stored file, and turns byte counts into short text.
 * Detection tries its sources in a fixed order and the first answer wins: the extension table, the
 * reported type, the leading bytes, then application/octet-stream. A table row or signature
 * carries its own kind, while a reported type has its kind derived from its text by kindForMime().
 * No state is kept between calls.
 */
#include "data/vault_file_types.h"

#include <array>
#include <string_view>

namespace {

struct ExtensionRow
{
    std::string_view extension;
    std::string_view mime;
    VaultFileKind kind;
};

using K = VaultFileKind;

// The size is written out, so it must change with the rows: one row too many fails to compile, and
// one too few leaves an empty row that an empty extension would match. The kind is stored beside
// the type because kindForMime() can answer differently: application/epub+zip is a document here,
// but its text contains "zip" and would give an archive.
constexpr std::array<ExtensionRow, 52> extensionTable{{
    {"pdf", "application/pdf", K::pdf},
    {"jpg", "image/jpeg", K::image},
    {"jpeg", "image/jpeg", K::image},
    {"png", "image/png", K::image},
    {"gif", "image/gif", K::image},
    {"webp", "image/webp", K::image},
    {"bmp", "image/bmp", K::image},
    {"heic", "image/heic", K::image},
    {"heif", "image/heif", K::image},
    {"txt", "text/plain", K::text},
    {"md", "text/markdown", K::text},
    {"markdown", "text/markdown", K::text},
    {"csv", "text/csv", K::text},
    {"tsv", "text/tab-separated-values", K::text},
    {"log", "text/plain", K::text},
    {"json", "application/json", K::text},
    {"xml", "text/xml", K::text},
    {"yaml", "text/yaml", K::text},
    {"yml", "text/yaml", K::text},
    {"html", "text/html", K::text},
    {"htm", "text/html", K::text},
    {"srt", "text/plain", K::text},
    {"ini", "text/plain", K::text},
    {"doc", "application/msword", K::document},
    {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document", K::document},
    {"odt", "application/vnd.oasis.opendocument.text", K::document},
    {"rtf", "application/rtf", K::document},
    {"pages", "application/vnd.apple.pages", K::document},
    {"epub", "application/epub+zip", K::document},
    {"xls", "application/vnd.ms-excel", K::spreadsheet},
    {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", K::spreadsheet},
    {"ods", "application/vnd.oasis.opendocument.spreadsheet", K::spreadsheet},
    {"ppt", "application/vnd.ms-powerpoint", K::presentation},
    {"pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation", K::presentation},
    {"odp", "application/vnd.oasis.opendocument.presentation", K::presentation},
    {"mp3", "audio/mpeg", K::audio},
    {"m4a", "audio/mp4", K::audio},
    {"aac", "audio/aac", K::audio},
    {"wav", "audio/wav", K::audio},
    {"ogg", "audio/ogg", K::audio},
    {"flac", "audio/flac", K::audio},
    {"mp4", "video/mp4", K::video},
    {"mkv", "video/x-matroska", K::video},
    {"mov", "video/quicktime", K::video},
    {"webm", "video/webm", K::video},
    {"3gp", "video/3gpp", K::video},
    {"zip", "application/zip", K::archive},
    {"rar", "application/vnd.rar", K::archive},
    {"7z", "application/x-7z-compressed", K::archive},
    {"tar", "application/x-tar", K::archive},
    {"gz", "application/gzip", K::archive},
    {"apk", "application/vnd.android.package-archive", K::archive},
}};

VaultFileType typeOf(std::string_view mime, VaultFileKind kind)
{
    return {QString::fromLatin1(mime.data(), qsizetype(mime.size())), kind};
}

// Recognises a few formats by their leading bytes; a head shorter than a prefix just fails to
// match. Office and EPUB files are zip containers too, so one that gets this far is reported as a
// plain zip archive.
std::optional<VaultFileType> fromSignature(const QByteArray &head)
{
    const auto startsWith = [&](std::string_view prefix) { return head.startsWith(QByteArrayView(prefix)); };
    if (startsWith("%PDF"))
        return typeOf("application/pdf", K::pdf);
    if (startsWith("\x89PNG"))
        return typeOf("image/png", K::image);
    if (startsWith("\xFF\xD8\xFF"))
        return typeOf("image/jpeg", K::image);
    if (startsWith("GIF8"))
        return typeOf("image/gif", K::image);
    // RIFF is a container shared with formats such as WAV, so the form name at bytes 8 to 11 has
    // to match as well. Bytes 4 to 7 hold a length that differs from file to file and are skipped.
    if (head.size() >= 12 && startsWith("RIFF") && head.mid(8, 4) == "WEBP")
        return typeOf("image/webp", K::image);
    if (startsWith("PK\x03\x04"))
        return typeOf("application/zip", K::archive);
    return std::nullopt;
}

bool typeContainsAny(const QString &text, std::initializer_list<QLatin1StringView> parts)
{
    for (const QLatin1StringView part : parts) {
        if (text.contains(part))
            return true;
    }
    return false;
}

// One decimal, a half rounding away from zero, computed in integers so no tenth is lost.
QString oneDecimal(qint64 bytes, qint64 unit)
{
    const qint64 whole = bytes / unit;
    const qint64 rest = bytes % unit;
    // The remainder is scaled rather than the whole byte count, which keeps the products small.
    // With a unit of 1024, 1536 bytes give 1 * 10 + (10240 + 1024) / 2048 = 15, written "1.5".
    // Rounding up carries into the whole part: 2047 gives 10 + 10 = 20, so "2.0".
    const qint64 tenths = whole * 10 + (rest * 20 + unit) / (2 * unit);
    return QString::number(tenths / 10) + u'.' + QString::number(tenths % 10);
}

} // namespace

std::optional<VaultFileType> VaultFileTypes::forExtension(const QString &extension)
{
    const QByteArray key = extension.toLatin1();
    for (const ExtensionRow &row : extensionTable) {
        // Characters outside Latin-1 may be replaced or dropped by the conversion, so the original
        // length is compared too; otherwise a shortened key could match a row.
        if (extension.size() == qsizetype(row.extension.size()) && key == QByteArrayView(row.extension))
            return typeOf(row.mime, row.kind);
    }
    return std::nullopt;
}

VaultFileType VaultFileTypes::detect(
    const QString &name, const std::optional<QString> &reportedMime, const std::optional<QByteArray> &head)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot at index 0 marks a hidden file such as ".pdf", not an extension, and -1 means there is
    // no dot. The last dot counts, so "a.tar.gz" is looked up as "gz".
    if (dot > 0) {
        if (auto row = forExtension(name.mid(dot + 1).toLower()))
            return *row;
    }
    if (reportedMime) {
        const QString mime = reportedMime->toLower();
        if (!mime.isEmpty() && mime != u"application/octet-stream" && !mime.contains(u'*'))
            return {mime, kindForMime(mime)};
    }
    if (head) {
        // Sixteen bytes cover the longest check, which needs twelve.
        if (auto row = fromSignature(head->left(16)))
            return *row;
    }
    return typeOf("application/octet-stream", K::other);
}

VaultFileKind VaultFileTypes::kindForMime(const QString &mime)
{
    if (mime == u"application/pdf")
        return K::pdf;
    if (mime.startsWith(u"image/"))
        return K::image;
    // JSON is named by itself because its type lacks the text/ prefix.
    if (mime.startsWith(u"text/") || mime == u"application/json")
        return K::text;
    if (mime.startsWith(u"audio/"))
        return K::audio;
    if (mime.startsWith(u"video/"))
        return K::video;
    // Spreadsheets and presentations must be tested before documents: the xlsx type contains
    // "officedocument" and the ods type "opendocument", so the "document" test below would claim
    // both.
    if (typeContainsAny(mime, {QLatin1StringView("spreadsheet"), QLatin1StringView("excel")}))
        return K::spreadsheet;
    if (typeContainsAny(mime, {QLatin1StringView("presentation"), QLatin1StringView("powerpoint")}))
        return K::presentation;
    if (typeContainsAny(mime, {QLatin1StringView("word"), QLatin1StringView("document"), QLatin1StringView("rtf")}))
        return K::document;
    if (typeContainsAny(mime, {QLatin1StringView("zip"), QLatin1StringView("compressed"), QLatin1StringView("tar")}))
        return K::archive;
    return K::other;
}

QString VaultFileTypes::formatSize(qint64 bytes)
{
    constexpr qint64 kb = 1024;
    constexpr qint64 mb = kb * 1024;
    constexpr qint64 gb = mb * 1024;
    // Negative counts also end here and are written as plain bytes.
    if (bytes < kb)
        return QString::number(bytes) + QStringLiteral(" B");
    if (bytes < mb) {
        if (bytes < 10 * kb)
            return oneDecimal(bytes, kb) + QStringLiteral(" KB");
        // From 10 KB up the decimal is dropped and half a unit is added to round: 10752 bytes are
        // 10.5 KB and read "11 KB".
        return QString::number((bytes + kb / 2) / kb) + QStringLiteral(" KB");
    }
    if (bytes < gb)
        return oneDecimal(bytes, mb) + QStringLiteral(" MB");
    // GB is the largest unit, so 2048 GB is written "2048.0 GB".
    return oneDecimal(bytes, gb) + QStringLiteral(" GB");
}
