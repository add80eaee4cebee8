/*
 * Turns a program, icon file or .desktop file into a square PNG. renderPng first reduces the
 * source to one picture file, asking findThemeIcon when it has only a name, then draws that file
 * at the wanted size and encodes it in memory. A failure at any step gives an empty result.
 */
#include "icon_renderer.h"

#include "desktop_entry.h"
#include "host_text.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// The user's own data folder comes before the system ones, so its icon wins where two are equally
// good.
QStringList iconBases()
{
    QStringList bases;
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty())
        home = QDir::homePath() + QStringLiteral("/.local/share");
    bases.append(home);
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share:/usr/share");
    bases.append(dirs.split(u':', Qt::SkipEmptyParts));
    return bases;
}

QImage loadScaled(const QString &file, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before anything transparent is drawn
    // on it.
    image.fill(Qt::transparent);
    if (file.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
        QSvgRenderer svg(file);
        if (!svg.isValid())
            return {};
        QPainter painter(&image);
        svg.render(&painter);
        return image;
    }
    const QImage picture(file);
    if (picture.isNull())
        return {};
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(0, 0, size, size), picture);
    return image;
}

} // namespace

QString IconRenderer::findThemeIcon(const QString &name, int size)
{
    // A slash would let the name point outside the icon folders.
    if (name.isEmpty() || name.contains(u'/'))
        return {};
    QString best;
    int bestSize = 0;
    for (const QString &base : iconBases()) {
        const QString scalable = base + QStringLiteral("/icons/hicolor/scalable/apps/") + name + QStringLiteral(".svg");
        // A scalable icon ends the search at once, even when an earlier base already gave a PNG.
        if (QFileInfo::exists(scalable))
            return scalable;
        const QDir hicolor(base + QStringLiteral("/icons/hicolor"));
        for (const QString &folder : hicolor.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            // "48x48" gives 48; a folder name without a leading number gives 0 and is skipped
            // below.
            const int edge = folder.section(u'x', 0, 0).toInt();
            const QString file = hicolor.filePath(folder + QStringLiteral("/apps/") + name + QStringLiteral(".png"));
            if (edge <= 0 || !QFileInfo::exists(file))
                continue;
            // Below the wanted size the larger edge wins, from there on the smaller. For size 48
            // and folders 128, 256, 32 and 64 in that order, 128 is taken first and 64 replaces
            // it.
            const bool better = best.isEmpty() || (bestSize < size ? edge > bestSize : edge >= size && edge < bestSize);
            if (better) {
                best = file;
                bestSize = edge;
            }
        }
        for (const QString &extension : {QStringLiteral(".svg"), QStringLiteral(".png"), QStringLiteral(".xpm")}) {
            const QString file = base + QStringLiteral("/pixmaps/") + name + extension;
            // A pixmap is a last resort and leaves bestSize at 0, so a sized theme icon in a later
            // base still replaces it.
            if (best.isEmpty() && QFileInfo::exists(file))
                best = file;
        }
    }
    return best;
}

std::vector<std::uint8_t> IconRenderer::renderPng(const QString &source, int size)
{
    QString file;
    if (source.endsWith(QStringLiteral(".desktop"))) {
        const std::optional<DesktopEntry> entry = DesktopEntry::load(source);
        const QString icon = entry ? entry->icon() : QString();
        file = icon.startsWith(u'/') ? icon : findThemeIcon(icon, size);
    } else if (QFileInfo(source).isExecutable() && !QFileInfo(source).isDir()) {
        file = findThemeIcon(hostText::asciiLower(hostText::fileNamePart(source)), size);
    } else {
        file = source;
    }
    if (file.isEmpty())
        return {};
    const QImage image = loadScaled(file, size);
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    return {bytes.begin(), bytes.end()};
}
