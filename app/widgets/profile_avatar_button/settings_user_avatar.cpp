/*
 * Paints the account picture in layers, each over the last: shadow, picture, rim and, for Google
 * accounts, the badge. The widget follows theme changes by itself, but a new identity must be
 * handed in through setIdentity(), which repaints only when it differs.
 */
#include "widgets/profile_avatar_button/settings_user_avatar.h"

#include "ui/app_colors.h"
#include "ui/material_icons.h"
#include "widgets/profile_avatar_button/avatar_painting.h"
#include "widgets/profile_avatar_button/profile_avatar_button.h"

#include <algorithm>
#include <cmath>
#include <QLinearGradient>
#include <QPainter>

namespace {

constexpr int userAvatarBadgeOut = 2;
constexpr char16_t userAvatarAccountGlyph = 0xe853;

} // namespace

SettingsUserAvatar::SettingsUserAvatar(const AvatarIdentity &identity, int size, QWidget *parent)
    : QWidget(parent)
    , m_identity(identity)
    , m_size(size)
{
    setObjectName(QStringLiteral("settings_user_avatar"));
    // The circle sits at the top left, so the extra 2 px let the badge reach past it to the right
    // and below: size 56 makes a 58 px widget.
    setFixedSize(size + userAvatarBadgeOut, size + userAvatarBadgeOut);
    connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
}

void SettingsUserAvatar::setIdentity(const AvatarIdentity &identity)
{
    if (identity == m_identity)
        return;
    m_identity = identity;
    update();
}

void SettingsUserAvatar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(0, 0, m_size, m_size);
    const bool dark = AppColors::isDark();

    // A soft shadow two pixels down.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, dark ? 60 : 14));
    painter.drawEllipse(circle.translated(0, 2).adjusted(-1, -1, 1, 1));

    const int decodeSide = int(std::lround(3.0 * m_size));
    bool drawn = m_identity.photo && AvatarPainting::paintPhoto(painter, this, circle, *m_identity.photo, decodeSide);
    // A photo that was set but failed to paint skips the logo and gets the initials below.
    if (!drawn && m_identity.google && !m_identity.photo) {
        painter.setBrush(AppColors::pick(0xFF1E293B, 0xFFFFFFFF));
        painter.drawEllipse(circle);
        const double margin = 0.2 * m_size;
        if (!AvatarPainting::paintGoogleLogo(painter, this, circle.adjusted(margin, margin, -margin, -margin)))
            MaterialIcons::paint(painter, circle, userAvatarAccountGlyph, 28, QColor::fromRgba(0xFFEA4335));
        drawn = true;
    }
    if (!drawn) {
        // Both ends lie on the top edge, so the colour changes from left to right only.
        QLinearGradient fill(circle.topLeft(), circle.topRight());
        fill.setColorAt(0, QColor::fromRgba(0xFF00D2FF));
        fill.setColorAt(1, QColor::fromRgba(0xFF1E60FF));
        painter.setBrush(fill);
        painter.drawEllipse(circle);
        AvatarPainting::paintInitials(
            painter, circle, ProfileAvatarButton::initialsFor(m_identity.name), 0.38 * m_size, 700, Qt::black);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(AppColors::pick(0xFF334155, 0xFFCBD5E1), 1.5));
    // Insetting by half the 1.5 px pen keeps the rim's outer edge on the circle's edge.
    painter.drawEllipse(circle.adjusted(0.75, 0.75, -0.75, -0.75));

    if (!m_identity.google)
        return;
    // Size 56 gives a badge of 21.28 px; size 40 would give 15.2 and is raised to 18, size 72
    // would give 27.36 and is cut to 24.
    const double badge = std::clamp(0.38 * m_size, 18.0, 24.0);
    const QRectF badgeBox(width() - badge, height() - badge, badge, badge);
    painter.setPen(QPen(AppColors::pick(0xFF111827, 0xFFFFFFFF), 2));
    painter.setBrush(Qt::white);
    painter.drawEllipse(badgeBox.adjusted(1, 1, -1, -1));
    // The 2 px outline takes 4 px of the badge's width, so 5 px less leaves half a pixel of white
    // on either side of the logo's box.
    const double inner = badge - 5;
    AvatarPainting::paintGoogleLogo(
        painter, this, QRectF(badgeBox.center().x() - inner / 2, badgeBox.center().y() - inner / 2, inner, inner));
}
