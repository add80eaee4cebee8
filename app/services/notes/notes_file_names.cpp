/*
 * Turns account keys and display names into single path segments, and checks names and paths that
 * come back from disk. sanitizeFileName is the base of both directions: storedNameFor builds on
 * it, and isSafeStoredName accepts just the names it leaves unchanged, so a change to its rules
 * also changes which names already on disk are accepted. The functions compare text and do not
 * look at the file system.
 */
#include "services/notes/notes_file_names.h"

#include "clock.h"

#include <QDir>
#include <QSet>

namespace {

constexpr qsizetype maxNameBytes = 120;
constexpr qsizetype maxExtensionUnits = 10;

bool isPlainChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_' || u == u'-';
}

qsizetype utf8Length(QStringView text)
{
    return text.toUtf8().size();
}

// The longest start of text, in whole code points, within budget bytes of UTF-8.
QString cutToBytes(const QString &text, qsizetype budget)
{
    qsizetype used = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        // A surrogate pair is taken or left as a whole. With a budget of 5, "aé€" uses 1 + 2
        // bytes, and the 3 of "€" no longer fit, so "aé" is returned.
        const qsizetype width
            = text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate() ? 2 : 1;
        const qsizetype bytes = utf8Length(QStringView(text).mid(end, width));
        if (used + bytes > budget)
            break;
        used += bytes;
        end += width;
    }
    return text.left(end);
}

QString trimmedNameEnd(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

} // namespace

QString accountDirName(const QString &key)
{
    QString out;
    out.reserve(key.size());
    for (const QChar c : key)
        out.append(isPlainChar(c) ? c : QChar(u'_'));
    if (out.isEmpty())
        return QStringLiteral("account");
    // Every character is ASCII by now, so 64 units are also 64 bytes.
    return out.left(64);
}

QString sanitizeFileName(const QString &name)
{
    QString out;
    out.reserve(name.size());
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u <= 0x1F || u == 0x7F)
            continue;
        out.append(QStringView(u"/\\:*?\"<>|").contains(c) ? QChar(u'_') : c);
    }
    // Outer dots go as well as blanks, so "..", "." and a blank name all end up empty and become
    // "file".
    out = out.trimmed();
    qsizetype start = 0;
    while (start < out.size() && (out.at(start) == u'.' || out.at(start) == u' '))
        ++start;
    qsizetype end = out.size();
    while (end > start && (out.at(end - 1) == u'.' || out.at(end - 1) == u' '))
        --end;
    out = out.mid(start, end - start);
    if (out.isEmpty())
        return QStringLiteral("file");
    if (utf8Length(out) <= maxNameBytes)
        return out;

    QString extension;
    // A long ending counts as part of the stem. For 150 ASCII letters plus ".pdf", the stem is cut
    // to 116 bytes and the result has 120.
    const qsizetype dot = out.lastIndexOf(u'.');
    if (dot > 0 && out.size() - dot - 1 <= maxExtensionUnits)
        extension = out.mid(dot);
    const QString stem = extension.isEmpty() ? out : out.left(dot);
    QString kept = trimmedNameEnd(cutToBytes(stem, maxNameBytes - utf8Length(extension)));
    if (kept.isEmpty())
        kept = QStringLiteral("file");
    return kept + extension;
}

QString uniqueDisplayName(const QString &name, const QStringList &taken)
{
    QSet<QString> lowered;
    for (const QString &t : taken)
        lowered.insert(t.toLower());
    if (!lowered.contains(name.toLower()))
        return name;
    // A leading dot starts no extension: ".env" becomes ".env (2)", while "a.txt" becomes "a
    // (2).txt".
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString extension = dot > 0 ? name.mid(dot) : QString();
    for (int n = 2; n <= 999; ++n) {
        const QString candidate = stem + QStringLiteral(" (") + QString::number(n) + u')' + extension;
        if (!lowered.contains(candidate.toLower()))
            return candidate;
    }
    return stem + QStringLiteral(" (") + QString::number(Clock::nowMs()) + u')' + extension;
}

bool isPlainSegment(QStringView name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        if (!isPlainChar(c))
            return false;
    }
    return true;
}

bool isSafeStoredName(const QString &name)
{
    return !name.isEmpty() && name != u"." && name != u".." && sanitizeFileName(name) == name;
}

QString storedNameFor(const QString &displayName)
{
    const QString name = sanitizeFileName(displayName);
    // The added "_" also ends the suffix match: "A.TMP" is stored as "A.TMP_".
    const QString lower = name.toLower();
    if (lower == u"meta.json" || lower.endsWith(u".tmp") || lower.endsWith(u".partial"))
        return name + u'_';
    return name;
}

bool isInside(const QString &base, const QString &path)
{
    const QString cleanBase = QDir::cleanPath(base);
    const QString cleanPath = QDir::cleanPath(path);
    // The added slash keeps siblings out: "/v/ab" does not start with "/v/a/".
    return !cleanBase.isEmpty() && cleanPath.startsWith(cleanBase + u'/') && cleanPath.size() > cleanBase.size() + 1;
}
