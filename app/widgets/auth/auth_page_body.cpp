/*
 * Stacks controls, a stretch, a fixed gap and a footer in one scrolled column; the two add methods
 * only append to their own inner layout, so footers stay below the controls in whatever order they
 * are called.
 */
#include "auth_page_body.h"

#include <QVBoxLayout>

AuthPageBody::AuthPageBody(QMargins padding, QWidget *parent)
    : QScrollArea(parent)
    , m_footer(new QWidget)
{
    setFrameShape(QFrame::NoFrame);
    // The content widget must follow the viewport's height, or the stretch below would have no
    // spare room to push the footer down.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(padding);
    column->setSpacing(0);
    m_children = new QVBoxLayout;
    m_children->setSpacing(0);
    column->addLayout(m_children);
    column->addStretch(1);
    // Stays when the stretch has shrunk to nothing, so long content still keeps 24 from the
    // footer.
    column->addSpacing(24);
    m_footerLayout = new QVBoxLayout(m_footer);
    m_footerLayout->setContentsMargins(0, 0, 0, 0);
    m_footerLayout->setSpacing(0);
    column->addWidget(m_footer);
    setWidget(content);
}

void AuthPageBody::addChild(QWidget *child, int spacingBefore)
{
    if (spacingBefore > 0)
        m_children->addSpacing(spacingBefore);
    m_children->addWidget(child);
}

void AuthPageBody::addFooter(QWidget *footer, int spacingBefore)
{
    if (spacingBefore > 0)
        m_footerLayout->addSpacing(spacingBefore);
    m_footerLayout->addWidget(footer);
}

AuthPageBody *AuthPageBody::filling(QWidget *screen)
{
    auto *body = new AuthPageBody;
    auto *layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(body);
    return body;
}
