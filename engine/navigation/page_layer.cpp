/*
 * Stretches one content widget over the whole layer and fills the area behind it with the current
 * theme's page background, read afresh at each paint.
 */
#include "page_layer.h"

#include "ui/app_theme.h"

#include <QPainter>
#include <QVBoxLayout>

PageLayer::PageLayer(QWidget *content, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("page_layer"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
}

void PageLayer::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), QColor::fromRgba(AppTheme::current().pageBackground));
}
