/*
 * Paints a rounded card as the background of a dialog and provides its closing row. The preferred
 * width is the given maximum, and the height is worked out for that width.
 */
#include "widgets/dialog_surface.h"

#include "navigation/navigator.h"
#include "ui/app_colors.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_button.h"

#include <QBoxLayout>
#include <QPainter>

DialogSurface::DialogSurface(int maxWidth, QWidget *parent)
    : QWidget(parent)
    , m_maxWidth(maxWidth)
{
    connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
}

QSize DialogSurface::sizeHint() const
{
    // A layout with wrapping text needs its height asked for at the real width; its plain size
    // hint may assume another one.
    const int height = layout() && layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(m_maxWidth)
                                                                 : QWidget::sizeHint().height();
    return {m_maxWidth, height};
}

void DialogSurface::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Desk::hairline(), 1));
    painter.setBrush(Desk::surface());
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
}

void DialogSurface::addActions(QBoxLayout *column, const QString &cancelKey, QWidget *action)
{
    auto *cancel = new DeskButton(
        QStringLiteral("Cancel"), std::nullopt,
        [this] {
            // The navigator is looked up at the click, not when the row is built, and without one
            // the click does nothing.
            if (Navigator *navigator = Navigator::of(this))
                navigator->pop();
        },
        std::nullopt, std::nullopt, 40);
    cancel->setObjectName(cancelKey);
    auto *actions = new QHBoxLayout;
    actions->setSpacing(10);
    actions->addStretch(1);
    actions->addWidget(cancel);
    actions->addWidget(action);
    // Neither the button nor the row was given a parent; they get one through the column once it
    // is installed on a widget.
    column->addLayout(actions);
}
