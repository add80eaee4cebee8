/*
 * Paints a round account button that opens the settings screen on a click. A change reported by
 * the controller runs refresh(), which takes a new identity and schedules a repaint only if it
 * differs from the stored one; paintEvent() works from that stored identity and does not ask the
 * controller. A theme change needs only a repaint, because the colours are picked while painting.
 */
#include "widgets/profile_avatar_button/profile_avatar_button.h"

#include "navigation/navigator.h"
#include "screens/settings/settings_screen.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "ui/material_icons.h"
#include "widgets/profile_avatar_button/avatar_painting.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace {

constexpr int avatarFrameInset = 3; // 2 px of space and the 1 px ring
constexpr char16_t avatarPersonGlyph = 0xe7fd;

// The first user-perceived character, so a letter with combining marks or an emoji stays whole.
QString firstGrapheme(const QString &word)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
    const qsizetype end = finder.toNextBoundary();
    // toNextBoundary() gives -1 when there is no further boundary, and left(-1) would return the
    // whole word, so such a word goes through left(1) instead.
    return end > 0 ? word.left(end) : word.left(1);
}

} // namespace

ProfileAvatarButton::ProfileAvatarButton(VorezController &controller, int size, QWidget *parent)
    : QAbstractButton(parent)
    , m_controller(controller)
    , m_size(size)
{
    setObjectName(QStringLiteral("profile_avatar_button"));
    setToolTip(QStringLiteral("Profile and settings"));
    setAccessibleName(QStringLiteral("Profile and settings"));
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
    connect(&m_controller, &ChangeNotifier::changed, this, &ProfileAvatarButton::refresh);
    connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::clicked, this, &ProfileAvatarButton::openSettings);
    // The connections report later changes only, so the first identity is fetched here.
    refresh();
}

// Joins the first characters of the first and last words: "Anna Maria Lund" gives "AL" and "anna"
// gives "A". No name, or one of blanks only, gives an empty string, which paintEvent() answers
// with the person glyph.
QString ProfileAvatarButton::initialsFor(const std::optional<QString> &name)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList parts = name.value_or(QString()).trimmed().split(blanks, Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    QString initials = firstGrapheme(parts.first());
    if (parts.size() > 1)
        initials += firstGrapheme(parts.last());
    return initials.toUpper();
}

QSize ProfileAvatarButton::sizeHint() const
{
    // The inset counts on both sides: a 32 px picture makes a 38 px button.
    return {m_size + 2 * avatarFrameInset, m_size + 2 * avatarFrameInset};
}

void ProfileAvatarButton::refresh()
{
    const AvatarIdentity identity = AvatarIdentity::of(m_controller);
    if (identity == m_identity)
        return;
    m_identity = identity;
    update();
}

void ProfileAvatarButton::openSettings()
{
    if (Navigator *navigator = Navigator::of(this))
        navigator->pushRoute(RouteKind::page, new SettingsScreen(m_controller));
}

void ProfileAvatarButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side keeps the 1 px pen wholly inside the widget.
    const QRectF ring = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(AppColors::pick(0xFF1E293B, 0xFFE2E8F0), 1));
    painter.setBrush(underMouse() ? AppColors::overlay(0.08) : QColor(Qt::transparent));
    painter.drawEllipse(ring);

    const QRectF circle(avatarFrameInset, avatarFrameInset, m_size, m_size);
    const int decodeSide = int(std::lround(3.0 * m_size));
    // A photo that fails to paint falls through to the initials, not to the logo: the next branch
    // asks for an identity without a photo.
    if (m_identity.photo && AvatarPainting::paintPhoto(painter, this, circle, *m_identity.photo, decodeSide))
        return;
    painter.setPen(Qt::NoPen);
    if (m_identity.google && !m_identity.photo) {
        painter.setBrush(Qt::white);
        painter.drawEllipse(circle);
        // At 32 px the margin is 5.76, which leaves the logo a box of 20.48 px.
        const double margin = 0.18 * m_size;
        if (!AvatarPainting::paintGoogleLogo(painter, this, circle.adjusted(margin, margin, -margin, -margin)))
            MaterialIcons::paint(painter, circle, avatarPersonGlyph, 0.6 * m_size, QColor(Qt::gray));
        return;
    }
    painter.setBrush(QColor::fromRgba(0xFF0066FF));
    painter.drawEllipse(circle);
    const QString initials = initialsFor(m_identity.name);
    if (initials.isEmpty())
        MaterialIcons::paint(painter, circle, avatarPersonGlyph, 0.6 * m_size, Qt::white);
    else
        AvatarPainting::paintInitials(painter, circle, initials, 0.38 * m_size, 900, Qt::white);
}
