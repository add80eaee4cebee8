#pragma once

#include <QPixmap>
#include <QWidget>

class QVariantAnimation;

// A picture of a widget as it looked before a change of theme, laid over it and faded out, so
// the new colours come in gradually. Mouse input passes through; it removes itself when done.
class ThemeFade final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int durationMs = 200;

    // Call before the widget takes its new colours.
    static ThemeFade *over(QWidget *widget);

    QVariantAnimation *animation() const { return m_animation; }
    qreal opacity() const { return m_opacity; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ThemeFade(QWidget *widget, QPixmap before);

    QPixmap m_before;
    qreal m_opacity = 1;
    QVariantAnimation *m_animation;
};
