/*
 * Builds the shared parts of a bottom sheet: a plain-text title, a heading row that takes it and
 * adds a close button, and the painted background. The close button pops the navigator found from
 * the sheet, and painting needs the sheet to call in from its own paint event.
 */
#include "widgets/notes/notes_sheet_frame.h"

#include "navigation/navigator.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/desk/desk.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

QLabel *NotesSheetFrame::title(const QString &text, int weight)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(Fonts::text(18, weight));
    return label;
}

QHBoxLayout *NotesSheetFrame::header(QWidget *sheet, QLabel *title, const QString &closeKey)
{
    auto *row = new QHBoxLayout;
    row->addWidget(title, 1);
    auto *close = new QToolButton;
    close->setObjectName(closeKey);
    close->setFont(Fonts::icons(20));
    close->setText(QString(QChar(MaterialIcons::close)));
    close->setToolTip(QStringLiteral("Close"));
    close->setAccessibleName(QStringLiteral("Close"));
    close->setAutoRaise(true);
    // The sheet is the connection's context, so the handler goes with it; the navigator is looked
    // up at the click.
    QObject::connect(close, &QToolButton::clicked, sheet, [sheet] {
        if (Navigator *navigator = Navigator::of(sheet))
            navigator->pop();
    });
    row->addWidget(close);
    return row;
}

void NotesSheetFrame::paint(QWidget *sheet, const QColor &handle, Shape shape)
{
    QPainter painter(sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Desk::surface());
    // The extra radius of height puts the lower corners outside the widget, where they are
    // clipped.
    painter.drawRoundedRect(QRectF(sheet->rect()).adjusted(0, 0, 0, shape.radius), shape.radius, shape.radius);
    painter.setBrush(handle);
    // Centres the handle: a sheet 400 wide starts it at 178.
    painter.drawRoundedRect(QRectF((sheet->width() - 44) / 2.0, shape.handleTop, 44, 4), 2, 2);
}
