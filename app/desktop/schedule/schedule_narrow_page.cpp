/*
 * Centres a screen of limited width between two stretches and paints the page background behind
 * it, repainting when the theme changes.
 */
#include "desktop/schedule/schedule_narrow_page.h"

#include "ui/app_colors.h"
#include "widgets/desk/desk.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

constexpr int narrowPageWidth = 720;

} // namespace

ScheduleNarrowPage::ScheduleNarrowPage(QWidget *child, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("schedule_narrow_page"));
    child->setMaximumWidth(narrowPageWidth);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The stretches share only what the screen leaves beyond its maximum, half on each side.
    row->addStretch(1);
    // With 1000 against 1 and 1 the child takes nearly all of a narrow window; in one 1000 wide it
    // stops at 720 and leaves 140 on each side.
    row->addWidget(child, 1000);
    row->addStretch(1);
    connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
}

void ScheduleNarrowPage::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Desk::pageBackground());
}
