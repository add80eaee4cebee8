#include "desk_text_label.h"

#include "ui/app_colors.h"

DeskTextLabel::DeskTextLabel(const QString &text, const QFont &font, std::function<QColor()> color, QWidget *parent)
    : QLabel(parent)
    , m_color(std::move(color))
{
    setTextFormat(Qt::PlainText);
    // Inside a button a label would take the button's text role and miss this colour.
    setForegroundRole(QPalette::WindowText);
    setText(text);
    setFont(font);
    refreshColor();
    connect(&AppColors::instance(), &AppColors::changed, this, &DeskTextLabel::refreshColor);
}

void DeskTextLabel::refreshColor()
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, m_color());
    setPalette(palette);
}

void DeskTextLabel::setColor(std::function<QColor()> color)
{
    m_color = std::move(color);
    refreshColor();
}
