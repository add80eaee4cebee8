/*
 * Builds the widgets that the limit screens are assembled from: a scrolling page with a title bar,
 * a gradient card, a week bar chart and two label helpers. A page hands out its inner column, and
 * a screen adds its own widgets there rather than to the page itself. The chart keeps one list of
 * bars; painting and tooltips both divide the width by that list's size, so a tooltip belongs to
 * the bar drawn in the column under the pointer.
 */
#include "screens/limits/limit_parts.h"

#include "navigation/navigator.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "ui/themed_color.h"
#include "widgets/centred_scroll.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/glyph_button.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollArea>
#include <QToolTip>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

LimitPage::LimitPage(const QString &title, QWidget *action, QWidget *parent)
    : QWidget(parent)
    , m_title(limitLabel(title, Fonts::text(19, 800), &Desk::text))
    , m_column(new QVBoxLayout)
{
    m_title->setObjectName(u"limit_page_title"_s);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(12, 10, 20, 10);
    bar->setSpacing(8);
    auto *back = new GlyphButton(MaterialIcons::arrowBack, u"Back"_s, [this] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->pop();
    });
    back->setObjectName(u"limit_page_back"_s);
    bar->addWidget(back);
    bar->addWidget(m_title, 1);
    if (action)
        bar->addWidget(action);

    auto *content = new QWidget;
    content->setLayout(m_column);
    m_column->setContentsMargins(20, 8, 20, 28);
    m_column->setSpacing(16);
    QScrollArea *scroll = plainScroll(content);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(scroll, 1);
    setAutoFillBackground(true);
    ThemedColor::follow(this, QPalette::Window, &Desk::pageBackground);
}

void LimitPage::setTitle(const QString &title)
{
    m_title->setText(title);
}

QString LimitPage::title() const
{
    return m_title->text();
}

GradientCard::GradientCard(QRgb from, QRgb to, QWidget *content, QWidget *parent)
    : QWidget(parent)
    , m_from(from)
    , m_to(to)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 20);
    layout->addWidget(content);
}

void GradientCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The gradient is made again at each paint because it runs from corner to corner of the
    // current size; fromRgba keeps the alpha of both colours.
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0, QColor::fromRgba(m_from));
    gradient.setColorAt(1, QColor::fromRgba(m_to));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(QRectF(rect()), 20, 20);
}

WeekChart::WeekChart(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(128);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMouseTracking(true);
}

void WeekChart::setBars(QList<DailyLimitTexts::Bar> bars)
{
    m_bars = std::move(bars);
    update();
}

int WeekChart::barAt(const QPoint &point) const
{
    // Guards the division and the clamp below, which needs an upper bound of at least 0; -1 tells
    // event() that there is no bar.
    if (m_bars.isEmpty() || width() <= 0)
        return -1;
    // With 7 bars in 280 pixels, x = 100 gives 700 / 280 = 2. At x = 280 the quotient is 7, which
    // the clamp brings back to the last index, 6.
    return std::clamp(int(point.x() * m_bars.size() / width()), 0, int(m_bars.size()) - 1);
}

bool WeekChart::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int index = barAt(help->pos());
        if (index >= 0)
            QToolTip::showText(help->globalPos(), m_bars.at(index).tooltip, this);
        // Handled even when there is no bar, so the base class does not process the tooltip event
        // as well.
        return true;
    }
    return QWidget::event(event);
}

void WeekChart::paintEvent(QPaintEvent *)
{
    if (m_bars.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = Fonts::text(11, 600);
    const double letterHeight = QFontMetricsF(font).height() + 4;
    const double column = double(width()) / m_bars.size();
    // The letters take a strip at the bottom and the bars stand on top of it: a bar height of 1
    // fills this room, 0.5 half of it.
    const double room = height() - letterHeight;
    // 7 bars in 280 pixels give a column of 40 and a bar of 24, with 8 free on each side. In 700
    // pixels the column is 100 and the bar stops at 28.
    const double barWidth = std::min(28.0, column * 0.6);
    painter.setFont(font);
    for (qsizetype index = 0; index < m_bars.size(); ++index) {
        const DailyLimitTexts::Bar &bar = m_bars.at(index);
        const double x = column * index + (column - barWidth) / 2;
        const double barHeight = room * bar.height;
        painter.setPen(Qt::NoPen);
        painter.setBrush(bar.color ? QColor::fromRgba(*bar.color) : Desk::sunkenFill());
        painter.drawRoundedRect(QRectF(x, room - barHeight, barWidth, barHeight), 6, 6);
        painter.setPen(Desk::mutedText());
        painter.drawText(QRectF(column * index, room, column, letterHeight), Qt::AlignCenter, bar.letter);
    }
}

QLabel *limitLabel(const QString &text, const QFont &font, std::function<QColor()> color, bool wrap)
{
    auto *label = new DeskTextLabel(text, font, std::move(color));
    label->setWordWrap(wrap);
    return label;
}

QLabel *limitHeading(const QString &text)
{
    return limitLabel(text, Fonts::text(11, 900, 1.1), &Desk::mutedText);
}
