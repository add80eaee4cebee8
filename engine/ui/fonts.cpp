#include "fonts.h"

#include <map>
#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QThread>
#include <tuple>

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
    const int size = qMax(1, qRound(pixelSize));
    const int boundedWeight = qBound(100, weight, 900);
    const auto make = [&] {
        QFont font(textFamily());
        font.setPixelSize(size);
        font.setWeight(static_cast<QFont::Weight>(boundedWeight));
        if (letterSpacing != 0)
            font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
        return font;
    };
    // A fresh QFont looks its face up again on its first measurement, and countdowns measure and
    // paint several every second. Handing out shared copies of one font per style keeps the face
    // it found. Fonts belong to the GUI thread, so other threads get their own each time. The
    // cache is never freed, so none of its fonts is destroyed after the font system.
    if (!qApp || QThread::currentThread() != qApp->thread())
        return make();
    static auto *made = new std::map<std::tuple<int, int, double>, QFont>;
    const auto key = std::tuple(size, boundedWeight, letterSpacing);
    auto found = made->find(key);
    if (found == made->end())
        found = made->emplace(key, make()).first;
    return found->second;
}

QFont Fonts::icons(double pixelSize)
{
    QFont font(iconFamily());
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    return font;
}
