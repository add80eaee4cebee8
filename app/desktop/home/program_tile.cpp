/*
 * Draws the two kinds of tile used by the program grid: one for a program with its blocked mark,
 * and one that adds a program. setApp() is the way a program tile gets its state; it stores the
 * program and moves m_tint between 0 (not blocked) and 1 (blocked). Each step of that animation
 * triggers a repaint, in which fillColor() and borderColor() blend their colours by its current
 * value. The mark and the name are drawn from the stored program, so they change at once while the
 * colours fade.
 */
#include "desktop/home/program_tile.h"

#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/accent.h"
#include "widgets/app_icon.h"
#include "widgets/button_text.h"
#include "widgets/desk/desk.h"

#include <QPainter>

namespace {

constexpr double tileRadius = 12;

QColor blueAt(double alpha)
{
    QColor color = QColor::fromRgba(Accent::blue);
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

// Blends each channel, alpha included: t = 0 gives from and t = 1 gives to. Between alpha 1 and
// 0.08, a t of 0.5 gives 0.54.
QColor mix(const QColor &from, const QColor &to, double t)
{
    const auto lerp = [t](float a, float b) { return a + (b - a) * static_cast<float>(t); };
    QColor mixed;
    mixed.setRgbF(lerp(from.redF(), to.redF()), lerp(from.greenF(), to.greenF()), lerp(from.blueF(), to.blueF()),
        lerp(from.alphaF(), to.alphaF()));
    return mixed;
}

QString spokenLabel(const AppInfo &app)
{
    return app.name + (app.isBlocked ? QStringLiteral(", will be blocked") : QStringLiteral(", not blocked"));
}

} // namespace

ProgramTile::ProgramTile(QWidget *parent)
    : QAbstractButton(parent)
    , m_icon(new AppIcon({}, this))
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The icon is a child widget lying on the tile; without this a click on it would not reach the
    // button.
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_tint.setDuration(200);
    m_tint.setStartValue(0.0);
    m_tint.setEndValue(1.0);
    connect(&m_tint, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    // The colours are looked up while painting, so a repaint is enough to take on a new scheme.
    connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
}

void ProgramTile::setApp(const AppInfo &app)
{
    const bool first = !m_hasApp;
    // Compared before m_app is overwritten. m_hasApp tells a tile that was never filled from one
    // whose program is not blocked, as both have an unset mark.
    const bool markChanged = first || app.isBlocked != m_app.isBlocked;
    m_hasApp = true;
    m_app = app;
    m_icon->setDescription({app.packageName, app.iconEmoji, appCategoryIcon(app.category), 28, 7});
    // A click has already flipped the checked state of this checkable button, so it is set again
    // from the program. This sends no clicked signal and so does not report a toggle.
    setChecked(app.isBlocked);
    setLiteralText(this, app.name);
    setAccessibleName(spokenLabel(app));
    // Skipped when the mark is the same, so an update of the list does not restart the fade. A
    // reused tile that gets a program with the other mark does fade.
    if (markChanged) {
        m_tint.stop();
        // One animation serves both ways: forward runs from 0 to 1 when the program becomes
        // blocked, backward from 1 to 0. It is stopped first so that start() begins a new run in
        // that direction.
        m_tint.setDirection(app.isBlocked ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
        // The first look needs no animation; a change of the mark fades over 200 ms.
        if (first)
            m_tint.setCurrentTime(app.isBlocked ? m_tint.duration() : 0);
        else
            m_tint.start();
    }
    update();
}

QColor ProgramTile::fillColor() const
{
    const double t = m_tint.currentValue().toDouble();
    // A fully blocked tile is filled with a translucent blue alone, so what lies behind the tile
    // shows through.
    return mix(Desk::surface(), blueAt(AppColors::isDark() ? 0.14 : 0.08), t);
}

QColor ProgramTile::borderColor() const
{
    return mix(Desk::hairline(), blueAt(0.75), m_tint.currentValue().toDouble());
}

void ProgramTile::resizeEvent(QResizeEvent *)
{
    // The 10 px margin and the 28 px size are repeated in paintEvent, where the name starts at 48;
    // change them together.
    m_icon->setGeometry(10, (height() - 28) / 2, 28, 28);
}

QSize ProgramTile::sizeHint() const
{
    return {160, tileHeight};
}

void ProgramTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(borderColor(), 1));
    painter.setBrush(fillColor());
    painter.drawRoundedRect(box, tileRadius, tileRadius);
    if (underMouse()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::overlay(0.04));
        painter.drawRoundedRect(box, tileRadius, tileRadius);
    }
    const QRectF mark(width() - 10 - 20, (height() - 20) / 2.0, 20, 20);
    MaterialIcons::paint(painter, mark,
        m_app.isBlocked ? MaterialIcons::checkCircle : MaterialIcons::radioButtonUnchecked, 20,
        m_app.isBlocked ? QColor::fromRgba(Accent::blue) : Desk::mutedText());
    // The name gets what is left between icon and mark: in a tile 168 wide the mark starts at 138,
    // so the name runs from 48 to 130. Below a width of 86 the room turns negative, hence the
    // floor of 0 for the elided text.
    const QRectF name(10 + 28 + 10, 0, mark.left() - 8 - (10 + 28 + 10), height());
    const QFont font = Fonts::text(13.5, 600);
    painter.setFont(font);
    painter.setPen(Desk::text());
    painter.drawText(name, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(font).elidedText(m_app.name, Qt::ElideRight, qMax(0, static_cast<int>(name.width()))));
}

AddTile::AddTile(const QString &label, QWidget *parent)
    : QAbstractButton(parent)
{
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
}

QSize AddTile::sizeHint() const
{
    return {160, ProgramTile::tileHeight};
}

void AddTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Desk::controlBorder(), 1));
    painter.setBrush(underMouse() ? AppColors::overlay(0.04) : QColor(Qt::transparent));
    painter.drawRoundedRect(box, tileRadius, tileRadius);
    const QFont font = Fonts::text(13.5, 600);
    const QFontMetricsF metrics(font);
    const double textWidth = metrics.horizontalAdvance(text());
    const double total = 18 + 8 + textWidth;
    // Centres the icon and label as one group but keeps 10 px free on the left. At 168 wide with a
    // 90 px label the group is 116, so it starts at 26.
    const double left = qMax(10.0, (width() - total) / 2);
    MaterialIcons::paint(
        painter, QRectF(left, (height() - 18) / 2.0, 18, 18), MaterialIcons::add, 18, Desk::accentText());
    painter.setFont(font);
    painter.setPen(Desk::accentText());
    // The limit of 36 is the 26 px before the text plus a 10 px right margin. As left is at least
    // 10, a label that fits when centred is not shortened; only one that is too wide loses its
    // end.
    painter.drawText(QRectF(left + 26, 0, width() - left - 26, height()), Qt::AlignLeft | Qt::AlignVCenter,
        metrics.elidedText(text(), Qt::ElideRight, width() - left - 36));
}
