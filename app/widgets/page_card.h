#pragma once

#include <optional>
#include <QColor>
#include <QWidget>

// A rounded card the phone pages' sections sit on: near-black or white with a thin border, or,
// with a tone, the tone at 10 % bordered by the tone at 40 %. It repaints when the theme changes.
class PageCard final : public QWidget
{
    Q_OBJECT

public:
    explicit PageCard(int radius = 18, QWidget *parent = nullptr);

    void setTone(std::optional<QColor> tone);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_radius;
    std::optional<QColor> m_tone;
};
