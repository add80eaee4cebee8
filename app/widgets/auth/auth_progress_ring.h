#pragma once

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

// A turning arc that says "working"; it turns only while shown.
class AuthProgressRing final : public QWidget
{
    Q_OBJECT

public:
    AuthProgressRing(int side, double stroke, QColor color, QWidget *parent = nullptr);

    // Paints the ring into a rectangle of another widget (the primary button's busy state).
    static void paintRing(QPainter &painter, const QRectF &box, double stroke, const QColor &color, int angle);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    double m_stroke;
    QColor m_color;
    QVariantAnimation m_turn;
};
