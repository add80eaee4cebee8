#pragma once

#include <optional>
#include <QMargins>
#include <QPen>
#include <QWidget>

// A padded card with rounded corners and a soft shadow. Without a colour it takes the surface
// of the current theme; without a border, a faint white line.
class GlassCard final : public QWidget
{
    Q_OBJECT

public:
    GlassCard(QWidget *child, QMargins padding, std::optional<QColor> color = std::nullopt,
        std::optional<QPen> border = std::nullopt, QWidget *parent = nullptr);

    QColor fillColor() const;
    QPen borderPen() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QColor> m_color;
    std::optional<QPen> m_border;
};
