/*
 * Draws a bordered key label, either as a widget or straight onto another painter through the
 * static paint. Both ways take their box from sizeFor, so a caller that reserves that size gets
 * exactly the space the cap fills.
 */
#include "key_cap.h"

#include "desk.h"
#include "ui/fonts.h"

#include <cmath>
#include <QFontMetricsF>
#include <QPainter>

namespace {
constexpr double keyPaddingX = 6;
constexpr double paddingY = 2;
constexpr double border = 1;
constexpr double textSize = 11;
constexpr double lineHeight = 1.3;

QFont capFont()
{
    return Fonts::text(textSize, 600);
}
} // namespace

KeyCap::KeyCap(const QString &label, bool onAccent, QWidget *parent)
    : QWidget(parent)
    , m_label(label)
    , m_onAccent(onAccent)
{
    setObjectName(QStringLiteral("key_cap"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Mouse events pass through to the widget beneath, so a cap laid on a button does not swallow
    // its clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSizeF KeyCap::sizeFor(const QString &label)
{
    const double width = QFontMetricsF(capFont()).horizontalAdvance(label);
    // The height does not depend on the text: 11 * 1.3 + 2 * (2 + 1) = 20.3, which sizeHint rounds
    // up to 21.
    return QSizeF(width + 2 * (keyPaddingX + border), textSize * lineHeight + 2 * (paddingY + border));
}

void KeyCap::paint(QPainter &painter, const QPointF &topLeft, const QString &label, bool onAccent)
{
    // On an accent fill the border is a faded white while the text stays fully white; elsewhere
    // both come from the desk palette.
    QColor borderColor = onAccent ? QColor(Qt::white) : Desk::controlBorder();
    if (onAccent)
        borderColor.setAlphaF(0.45f);
    const QRectF box(topLeft, sizeFor(label));
    // The painter may belong to another widget's paintEvent, so its pen, brush, font and hints are
    // put back at the end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(borderColor, border));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    painter.setFont(capFont());
    painter.setPen(onAccent ? QColor(Qt::white) : Desk::mutedText());
    painter.drawText(box, Qt::AlignCenter, label);
    painter.restore();
}

QSize KeyCap::sizeHint() const
{
    const QSizeF size = sizeFor(m_label);
    return QSize(static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height())));
}

void KeyCap::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QPointF(0, 0), m_label, m_onAccent);
}
