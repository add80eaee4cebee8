#include "desktop/block_prompt_frame.h"

#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_pill.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/logo_mark.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QWidget *headerBar(const QString &pillLabel, QRgb pillColor)
{
    auto *bar = new QWidget;
    bar->setFixedHeight(60);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 0, 20, 0);
    row->setSpacing(10);
    row->addWidget(new LogoMark(28, 7, false));
    row->addWidget(new DeskTextLabel(u"Stellwick"_s, Fonts::text(16, 700), &Desk::text));
    row->addStretch();
    auto *pill = new DeskPill(pillLabel, {.dotColor = QColor::fromRgba(pillColor)});
    pill->setObjectName(u"prompt_pill"_s);
    row->addWidget(pill);
    return bar;
}

QWidget *hairline()
{
    auto *line = new QWidget;
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, Desk::hairline());
    line->setPalette(palette);
    return line;
}

} // namespace

BlockPromptFrame::BlockPromptFrame(const QString &pillLabel, QRgb pillColor, const QList<QWidget *> &body,
    std::function<void()> onEscape, QWidget *parent)
    : QWidget(parent)
    , m_onEscape(std::move(onEscape))
{
    setFocusPolicy(Qt::StrongFocus);

    auto *column = new QWidget;
    column->setMaximumWidth(520);
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 40, 0, 40);
    columnLayout->setSpacing(0);
    for (QWidget *view : body)
        columnLayout->addWidget(view);

    auto *content = new QWidget;
    auto *centre = new QHBoxLayout(content);
    centre->setContentsMargins(24, 0, 24, 0);
    centre->addWidget(column);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(headerBar(pillLabel, pillColor));
    layout->addWidget(hairline());
    layout->addWidget(scroll, 1);
}

void BlockPromptFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppColors::pick(0xFF080D1A, 0xFFF8FAFC));
}

void BlockPromptFrame::keyPressEvent(QKeyEvent *event)
{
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
