#pragma once

#include <functional>
#include <QAbstractButton>

class QPainter;

// A tappable card of the phone screens whose children are only pictures and text, so a tap anywhere
// on it is its own. The background is painted into the card's box, inset by half a pixel so a
// 1-wide outline stays sharp.
class TapCard final : public QAbstractButton
{
    Q_OBJECT

public:
    using Background = std::function<void(QPainter &, const QRectF &)>;

    TapCard(const QString &key, Background background, QWidget *parent = nullptr);

    // A rounded box: the page surface with a thin border, or a tint of an accent with a stronger
    // outline of it.
    static Background surface(double radius);
    static Background tinted(QRgb accent, double radius);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Background m_background;
};
