/*
 * Lays out a prompt's header and scrolling body, paints the background and turns Escape into the
 * given action. It takes keyboard focus when shown, so that Escape works before the user has
 * clicked anything.
 */
#include "desktop/block_prompt_frame.h"

#include "ui/app_colors.h"
#include "widgets/brand_header_bar.h"
#include "widgets/centred_scroll.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

BlockPromptFrame::BlockPromptFrame(const QString &pillLabel, QRgb pillColor, const QList<QWidget *> &body,
    std::function<void()> onEscape, QWidget *parent)
    : QWidget(parent)
    , m_onEscape(std::move(onEscape))
{
    setFocusPolicy(Qt::StrongFocus);

    auto *column = new QWidget;
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 40, 0, 40);
    columnLayout->setSpacing(0);
    // Adding a view to the layout makes the column its parent, so the body is deleted with the
    // frame.
    for (QWidget *view : body)
        columnLayout->addWidget(view);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new BrandHeaderBar(pillLabel, pillColor));
    // The stretch gives the scroll area the height left under the header.
    layout->addWidget(centredScroll(column, 520), 1);
}

void BlockPromptFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppColors::pick(0xFF080D1A, 0xFFF8FAFC));
}

void BlockPromptFrame::keyPressEvent(QKeyEvent *event)
{
    // Escape with a modifier goes to the base class. Plain Escape is consumed here even when no
    // action was given.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (m_onEscape)
            m_onEscape();
        return;
    }
    QWidget::keyPressEvent(event);
}

void BlockPromptFrame::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}
