#pragma once

#include <functional>
#include <QColor>
#include <QLabel>

// Plain text in a desk palette colour, which follows the dark-mode flag.
class DeskTextLabel final : public QLabel
{
    Q_OBJECT

public:
    DeskTextLabel(const QString &text, const QFont &font, std::function<QColor()> color, QWidget *parent = nullptr);

    void refreshColor();
    // Replaces the colour the label follows.
    void setColor(std::function<QColor()> color);

private:
    std::function<QColor()> m_color;
};
