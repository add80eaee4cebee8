/*
 * Stacks an optional heading row and the child in a padded column and paints the rounded card
 * behind them. The widgets passed in become the card's children and are deleted with it.
 */
#include "desk_card.h"

#include "desk.h"
#include "desk_heading.h"
#include "desk_text_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

DeskCard::DeskCard(QWidget *child, std::optional<QString> title, QWidget *trailing, QMargins padding, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding);
    layout->setSpacing(16);
    if (title) {
        auto *header = new QHBoxLayout;
        header->setSpacing(0);
        // The stretch gives the heading the spare width, which pushes the trailing control to the
        // right end.
        header->addWidget(makeDeskHeading(*title, 16, this), 1);
        if (trailing)
            header->addWidget(trailing);
        layout->addLayout(header);
    } else if (trailing) {
        // Without a title the trailing control has no row to sit in.
        trailing->setParent(this);
        // As a child that was never hidden it would appear along with the card, outside the layout
        // and over the content.
        trailing->hide();
    }
    layout->addWidget(child);
}

void DeskCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Desk::hairline(), 1));
    painter.setBrush(Desk::surface());
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
}
