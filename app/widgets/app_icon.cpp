/*
 * Draws one square icon from the bytes the icon service holds for a package, with a glyph or an
 * emoji as the fallback. A new package is requested from the service, and the service's change
 * signal leads to refresh, which reads the bytes, decodes them when needed and schedules a
 * repaint. Painting works only from the stored description, bytes and pixmap, so it never calls
 * the service.
 */
#include "widgets/app_icon.h"

#include "services/app_icon_service.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"

#include <array>
#include <cmath>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

AppIcon::AppIcon(AppIconDescription description, QWidget *parent)
    : QWidget(parent)
    , m_description(std::move(description))
{
    // Rounded up so that a fractional size is not cut off: 36.5 gives a widget of 37, while
    // painting still uses 36.5.
    const int side = int(std::ceil(m_description.size));
    setFixedSize(side, side);
    // Connected before the request, so a change signalled during it is not missed; the refresh
    // below then picks up an icon the service already has.
    connect(&AppIconService::instance(), &AppIconService::changed, this, &AppIcon::refresh);
    AppIconService::instance().request(m_description.package);
    refresh();
}

void AppIcon::setDescription(AppIconDescription description)
{
    // Compared before the move, which overwrites the old package name.
    const bool newPackage = description.package != m_description.package;
    m_description = std::move(description);
    const int side = int(std::ceil(m_description.size));
    setFixedSize(side, side);
    if (newPackage)
        AppIconService::instance().request(m_description.package);
    refresh();
}

double AppIcon::cornerRadius() const
{
    // A size of 40 without a radius gives corners of 8.8.
    return m_description.radius.value_or(0.22 * m_description.size);
}

QSize AppIcon::sizeHint() const
{
    const int side = int(std::ceil(m_description.size));
    return {side, side};
}

void AppIcon::refresh()
{
    const QByteArray bytes = AppIconService::instance().iconFor(m_description.package).value_or(QByteArray());
    // The service's signal names no package here, so unchanged bytes are the usual case and skip
    // decoding. The second test catches bytes and pixmap that disagree, such as bytes that failed
    // to decode; those are tried again at each refresh.
    if (bytes != m_bytes || (bytes.isEmpty() != m_image.isNull())) {
        m_bytes = bytes;
        m_image = QPixmap();
        if (!bytes.isEmpty())
            m_image.loadFromData(bytes);
    }
    update();
}

void AppIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const double size = m_description.size;
    const QRectF square(0, 0, size, size);
    if (!m_bytes.isEmpty()) {
        // Bytes that gave no pixmap leave the square empty; the glyph and the emoji are used only
        // when there are no bytes.
        if (m_image.isNull())
            return;
        QPainterPath clip;
        clip.addRoundedRect(square, cornerRadius(), cornerRadius());
        painter.setClipPath(clip);
        // Fits the whole image and centres it: a 64 × 32 image in a square of 40 becomes 40 × 20,
        // drawn 10 from the top.
        const QSizeF fitted = QSizeF(m_image.size()).scaled(square.size(), Qt::KeepAspectRatio);
        const QRectF target(QPointF((size - fitted.width()) / 2, (size - fitted.height()) / 2), fitted);
        painter.drawPixmap(target, m_image, QRectF(m_image.rect()));
        return;
    }
    if (m_description.fallbackIcon) {
        MaterialIcons::paint(
            painter, square, *m_description.fallbackIcon, 0.72 * size, AppColors::pick(0xFF94A3B8, 0xFF64748B));
        return;
    }
    painter.setFont(Fonts::text(0.72 * size));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(square, Qt::AlignCenter, m_description.emoji);
}

char16_t appCategoryIcon(const QString &category)
{
    static constexpr std::array<std::pair<QStringView, char16_t>, 12> glyphs{{
        {u"social", MaterialIcons::forum},
        {u"video", MaterialIcons::playCircle},
        {u"entertain", MaterialIcons::playCircle},
        {u"gam", MaterialIcons::sportsEsports},
        {u"shop", MaterialIcons::shoppingBag},
        {u"news", MaterialIcons::newspaper},
        {u"brows", MaterialIcons::publicGlobe},
        {u"web", MaterialIcons::publicGlobe},
        {u"music", MaterialIcons::musicNote},
        {u"audio", MaterialIcons::musicNote},
        {u"messag", MaterialIcons::chatBubble},
        {u"chat", MaterialIcons::chatBubble},
    }};
    // The fragments are lower case and the search is case-sensitive. Table order decides between
    // several matches: "Social video" gets the forum glyph because "social" stands first. "gam"
    // covers both "Game" and "Gaming", and an empty category falls through to the general glyph.
    const QString lower = category.toLower();
    for (const auto &[fragment, glyph] : glyphs) {
        if (lower.contains(fragment))
            return glyph;
    }
    return MaterialIcons::apps;
}
