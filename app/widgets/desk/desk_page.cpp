/*
 * Builds the page in one of two shapes and paints the background behind it. The header is created
 * without a parent and gets one when a layout takes it in, so both branches must add it. The side
 * margins belong to the body alone, which leaves the header the full width.
 */
#include "desk_page.h"

#include "desk.h"
#include "desk_page_header.h"

#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

DeskPage::DeskPage(const QString &title, const std::optional<QString> &subtitle, const QList<QWidget *> &actions,
    QWidget *child, bool scrollable, QWidget *parent)
    : QWidget(parent)
    , m_header(new DeskPageHeader(title, subtitle, actions))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (!scrollable) {
        layout->addWidget(m_header);
        auto *body = new QVBoxLayout;
        body->setContentsMargins(32, 0, 32, 32);
        body->addWidget(child);
        // The stretch gives the body the height left under the header.
        layout->addLayout(body, 1);
        return;
    }
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("desk_page_scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Makes the column follow the viewport's width, which matters as the horizontal bar is off.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *column = new QWidget;
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 32);
    columnLayout->setSpacing(0);
    columnLayout->addWidget(m_header);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(32, 0, 32, 0);
    body->addWidget(child);
    columnLayout->addLayout(body);
    // Takes the spare height on a short page, so header and body stay at the top.
    columnLayout->addStretch(1);
    scroll->setWidget(column);
    // setWidget turns the body's background filling on; the page paints its own background.
    column->setAutoFillBackground(false);
    // The viewport lies between page and column, and its own filling would cover the page's
    // background as well.
    scroll->viewport()->setAutoFillBackground(false);
    layout->addWidget(scroll);
}

void DeskPage::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Desk::pageBackground());
}
