/*
 * Building blocks for bottom sheets: free functions return new widgets without a parent, and one
 * helper paints a sheet's own surface. A search row takes two calls, first the field and then
 * sheetSearchBox around it, because the box draws the fill and outline that the field leaves out.
 */
#include "widgets/blocking/sheet_parts.h"

#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/desk/desk.h"
#include "widgets/icon_view.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

namespace {

class SheetGrabBar final : public QWidget
{
public:
    SheetGrabBar() { setFixedSize(40, 4); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Desk::controlBorder());
        // The radius is half the 4 px height, so both ends are full half circles.
        painter.drawRoundedRect(QRectF(rect()), 2, 2);
    }
};

class SheetSearchBox final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The fill alone matches the light page: the outline shows where to type.
        painter.setPen(QPen(Desk::controlBorder(), 1));
        painter.setBrush(Desk::controlFill());
        // The half pixel inset centres the 1 px outline on pixel centres, which keeps it sharp and
        // inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    }
};

} // namespace

QWidget *makeSheetHandle()
{
    return new SheetGrabBar;
}

QLineEdit *makeSheetSearchField(const QString &hint)
{
    auto *field = new QLineEdit;
    field->setPlaceholderText(hint);
    field->setFrame(false);
    field->setFont(Fonts::text(15));
    field->setMinimumHeight(44);
    // Only the base is the field's own: text and hint keep following the application's palette,
    // which follows the theme.
    QPalette palette;
    // Lets the fill painted by SheetSearchBox show through.
    palette.setColor(QPalette::Base, Qt::transparent);
    field->setPalette(palette);
    return field;
}

QWidget *sheetSearchBox(QLineEdit *field)
{
    auto *box = new SheetSearchBox;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(8);
    row->addWidget(new IconView(MaterialIcons::search, 20, Desk::mutedText()));
    // The layout makes the field a child of the box, which then deletes it.
    row->addWidget(field, 1);
    return box;
}

// Call it from the sheet's own paintEvent, since Qt paints on a widget only there.
void paintSheetSurface(QWidget *sheet, double radius)
{
    QPainter painter(sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(sheet->rect());
    QPainterPath shape;
    // The shape runs one radius past the bottom and the clip cuts that off: at height 400 and
    // radius 20 the lower curves lie between 400 and 420, so the visible bottom corners stay
    // square.
    shape.addRoundedRect(box.adjusted(0, 0, 0, radius), radius, radius);
    painter.setClipRect(box);
    painter.fillPath(shape, Desk::pageBackground());
}
