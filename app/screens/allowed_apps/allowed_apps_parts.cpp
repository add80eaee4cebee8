/*
 * Builds the cards and rows of the allowed apps screen. allowedSection() makes an empty card once
 * and hands back its heading and row layout; the caller then makes rows with allowedRow() and
 * passes them to fillAllowedSection(), which can be called again whenever the content changes.
 * Widgets are made without a parent and gain one when they are put in a layout.
 */
#include "screens/allowed_apps/allowed_apps_parts.h"

#include "desktop/elided_line.h"
#include "ui/fonts.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

class AllowedSectionCard final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Desk::hairline(), 1));
        painter.setBrush(Desk::surface());
        // A pen 1 wide is centred on the outline, so the half-pixel inset keeps it inside the
        // widget: at a width of 200 the outline runs from 0.5 to 199.5 and the stroke from 0 to
        // 200.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    }
};

QWidget *allowedDivider()
{
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    // 64 is the row's left margin of 14, a leading view 36 wide and the spacing of 14, so the
    // divider starts where the row's text does.
    row->setContentsMargins(64, 0, 0, 0);
    auto *line = new QFrame;
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, Desk::hairline());
    line->setPalette(palette);
    row->addWidget(line);
    return holder;
}

} // namespace

// Both out pointers are written without a test, so neither may be null. The heading starts empty
// and the caller sets its text.
QWidget *allowedSection(const QString &key, QLabel **title, QVBoxLayout **rows)
{
    auto *section = new QWidget;
    section->setObjectName(key);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto *heading = new DeskTextLabel(QString(), Fonts::text(11.5, 800, 1.2), &Desk::mutedText);
    heading->setTextFormat(Qt::PlainText);
    heading->setObjectName(key + u"_title"_s);
    column->addWidget(heading);
    auto *card = new AllowedSectionCard;
    auto *cardRows = new QVBoxLayout(card);
    cardRows->setContentsMargins(0, 4, 0, 4);
    cardRows->setSpacing(0);
    column->addWidget(card);
    *title = heading;
    *rows = cardRows;
    return section;
}

void fillAllowedSection(QVBoxLayout *rows, const QList<QWidget *> &made)
{
    // Later: the old row may hold the button whose press led here.
    while (QLayoutItem *item = rows->takeAt(0)) {
        if (QWidget *old = item->widget()) {
            // takeAt() gives back only the layout item; the widget would remain a visible child of
            // the card until its deferred deletion, so it is hidden and detached now. Old dividers
            // go the same way.
            old->hide();
            old->setParent(nullptr);
            old->deleteLater();
        }
        // The item does not own its widget, so deleting it here leaves the deferred deletion
        // intact.
        delete item;
    }
    for (qsizetype index = 0; index < made.size(); ++index) {
        // A divider goes before every row but the first: three rows get two.
        if (index > 0)
            rows->addWidget(allowedDivider());
        rows->addWidget(made.at(index));
    }
}

// leading must be a widget, while trailing may be null; an empty line leaves the name alone in the
// row.
QWidget *allowedRow(const QString &key, QWidget *leading, const QString &name, const QString &line, QWidget *trailing)
{
    auto *row = new QWidget;
    row->setObjectName(key);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(14, 10, 10, 10);
    layout->setSpacing(14);
    layout->addWidget(leading);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *nameLine = new ElidedLine(Fonts::text(15, 700), &Desk::text);
    nameLine->setObjectName(u"allowed_row_name"_s);
    nameLine->setText(name);
    texts->addWidget(nameLine);
    if (!line.isEmpty()) {
        auto *second = new ElidedLine(Fonts::text(12.5), &Desk::mutedText);
        second->setText(line);
        texts->addWidget(second);
    }
    // The texts take all spare width, which keeps the trailing view at the right edge.
    layout->addLayout(texts, 1);
    if (trailing)
        layout->addWidget(trailing);
    return row;
}
