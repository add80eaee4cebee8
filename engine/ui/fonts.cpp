#include "fonts.h"

#include <QDir>
#include <QFontDatabase>

namespace {
void addFilesIfMissing(const QString &family, const QString &folder, const QStringList &patterns)
{
    if (QFontDatabase::families().contains(family))
        return;
    const QDir dir(folder);
    for (const QString &file : dir.entryList(patterns, QDir::Files))
        QFontDatabase::addApplicationFont(dir.filePath(file));
}
} // namespace

void Fonts::load()
{
    addFilesIfMissing(textFamily(), QStringLiteral("/usr/share/fonts/opentype/inter"), {QStringLiteral("Inter-*.otf")});
    addFilesIfMissing(iconFamily(), QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont"),
        {QStringLiteral("MaterialIcons-Regular.ttf")});
}

QFont Fonts::text(double pixelSize, int weight, double letterSpacing)
{
    QFont font(textFamily());
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    font.setWeight(static_cast<QFont::Weight>(qBound(100, weight, 900)));
    if (letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

QFont Fonts::icons(double pixelSize)
{
    QFont font(iconFamily());
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    return font;
}
