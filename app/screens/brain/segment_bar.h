#pragma once

#include <QColor>
#include <QList>
#include <QWidget>

// A row of rounded segments of equal width, one a colour, with `gap` between them.
class SegmentBar final : public QWidget
{
    Q_OBJECT

public:
    SegmentBar(int height, double gap, QWidget *parent = nullptr);

    void setColors(QList<QColor> colors);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_gap;
    QList<QColor> m_colors;
};
