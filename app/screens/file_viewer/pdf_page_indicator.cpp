/*
 * Draws a rounded pill with the current page and the page count, sized to its text and shown only
 * while both numbers are known.
 */
#include "screens/file_viewer/pdf_page_indicator.h"

#include "ui/fonts.h"

#include <QFontMetrics>
#include <QPainter>

PdfPageIndicator::PdfPageIndicator(QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("pdf_page_indicator"));
    setToolTip(QStringLiteral("Go to page"));
    setCursor(Qt::PointingHandCursor);
    // A click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setFont(Fonts::text(13, 700));
    hide();
}

void PdfPageIndicator::setPages(std::optional<int> current, std::optional<int> count)
{
    if (!current || !count) {
        setVisible(false);
        return;
    }
    setText(QString::number(*current) + QStringLiteral(" / ") + QString::number(*count));
    setAccessibleName(text());
    // The hint is measured from the text, so this has to follow setText(); going from "9 / 12" to
    // "10 / 12" widens the pill.
    resize(sizeHint());
    setVisible(true);
    update();
}

QSize PdfPageIndicator::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Leaves 14 pixels at either side of the text and 7 above and below.
    return {metrics.horizontalAdvance(text()) + 28, metrics.height() + 14};
}

void PdfPageIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 166));
    // A radius of half the height makes both ends semicircles.
    painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    painter.setPen(Qt::white);
    painter.drawText(rect(), Qt::AlignCenter, text());
}
