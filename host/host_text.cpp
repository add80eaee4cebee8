/*
 * Stateless helpers for names, paths and text passed to and from the platform. Both UTF-8
 * conversions give an empty text for malformed input instead of putting in replacement characters.
 */
#include "host_text.h"

#include <QStringDecoder>

namespace hostText {

QString asciiLower(const QString &text)
{
    QString lower = text;
    for (QChar &c : lower) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return lower;
}

std::string asciiLower(std::string text)
{
    for (char &c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
    }
    return text;
}

QString fileNamePart(const QString &path)
{
    qsizetype start = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1;
    // Reached only without a slash: "C:app.exe" gives "app.exe".
    if (start == 0 && path.size() >= 2 && path.at(1) == u':' && path.at(0).isLetter())
        start = 2;
    return path.mid(start);
}

QString stem(const QString &path)
{
    const QString name = fileNamePart(path);
    if (name == u"." || name == u"..")
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    // "a.tar.gz" gives "a.tar", while ".profile" stays whole because its dot is at 0.
    return dot > 0 ? name.left(dot) : name;
}

QString truncated(const QString &text, qsizetype units)
{
    if (text.size() <= units)
        return text;
    qsizetype end = units;
    // With units 5 and a high surrogate at index 4, only 4 units are kept.
    if (end > 0 && text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end);
}

QString fromUtf8(const std::string &text)
{
    // Stateless makes a sequence cut off at the end an error at once.
    auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = decoder(QByteArrayView(text.data(), qsizetype(text.size())));
    return decoder.hasError() ? QString() : decoded;
}

std::string toUtf8(const QString &text)
{
    // A surrogate without its partner has no UTF-8 form, so the whole text is refused.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return {};
    }
    return text.toStdString();
}

} // namespace hostText
