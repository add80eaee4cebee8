/*
 * Draws one line of text that TabularFigures measures, so the size hint, the relayout check and
 * the painting share one measure. The setters store a value and schedule a repaint; only a new
 * text width or a new font also asks the layout again. The colour is either fixed or fetched from
 * a stored function, and a theme change refreshes only the latter.
 */
#include "tabular_label.h"

#include "app_colors.h"
#include "tabular_figures.h"

#include <cmath>
#include <QFontMetricsF>
#include <QPainter>

TabularLabel::TabularLabel(QWidget *parent)
    : QWidget(parent)
    , m_font(font())
    , m_color(palette().color(QPalette::WindowText))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(&AppColors::instance(), &AppColors::changed, this, [this] {
        // Empty until followColor is called and again after setColor; calling an empty
        // std::function throws.
        if (m_followed) {
            m_color = m_followed();
            update();
        }
    });
}

void TabularLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    // A ticking figure keeps its width, and asking its layout again every second costs more than
    // the figure's own repaint.
    const bool widthChanges = TabularFigures::width(m_font, text) != TabularFigures::width(m_font, m_text);
    // Replaced only after the comparison above, which still needs the old text.
    m_text = text;
    setAccessibleName(text);
    if (widthChanges)
        updateGeometry();
    update();
}

void TabularLabel::setTextFont(const QFont &font)
{
    m_font = font;
    updateGeometry();
    update();
}

void TabularLabel::setColor(const QColor &color)
{
    m_followed = nullptr;
    m_color = color;
    update();
}

void TabularLabel::followColor(std::function<QColor()> color)
{
    m_followed = std::move(color);
    // Asked at once, so the function passed in must not be empty.
    m_color = m_followed();
    update();
}

void TabularLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void TabularLabel::setBackdrop(QColor (*backdrop)())
{
    m_backdrop = backdrop;
    // Qt paints nothing beneath an opaque widget's box.
    setAttribute(Qt::WA_OpaquePaintEvent, backdrop != nullptr);
    update();
}

QSize TabularLabel::sizeHint() const
{
    const QFontMetricsF metrics(m_font);
    // Rounded up: a width of 40.2 asks for 41, since 40 would fail the fit test in paintEvent and
    // cut the text.
    return QSize(static_cast<int>(std::ceil(TabularFigures::width(m_font, m_text))),
        static_cast<int>(std::ceil(metrics.height())));
}

QSize TabularLabel::minimumSizeHint() const
{
    // The zero width lets a layout squeeze the label below its text, which paintEvent then elides.
    return QSize(0, sizeHint().height());
}

void TabularLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_backdrop)
        painter.fillRect(rect(), m_backdrop());
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(m_color);
    if (TabularFigures::width(m_font, m_text) <= width()) {
        TabularFigures::paint(painter, rect(), m_alignment, m_font, m_text);
        return;
    }
    painter.setFont(m_font);
    const QString elided = QFontMetricsF(m_font).elidedText(m_text, Qt::ElideRight, width());
    painter.drawText(rect(), static_cast<int>(m_alignment), elided);
}
