#pragma once

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

// How far a game has come in its rounds: finished rounds filled, the current one ringed, later
// ones ringed in a quiet colour. Assistive tools read "Round n of count" and not the dots.
class RoundDots final : public QWidget
{
    Q_OBJECT

public:
    RoundDots(int count, int current, QColor color, QWidget *parent = nullptr);

    // Moves to another round; fills and rings fade over 250 ms.
    void setCurrent(int current);
    int current() const { return m_current; }
    // The number read out: the round being played, at most count.
    int shownRound() const;

    struct DotLook
    {
        QColor fill; // transparent when empty
        QColor ring;
    };
    // The settled look of dot i for the current round.
    DotLook lookOf(int index) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DotLook lookOf(int index, int current) const;
    void updateAccessibleName();

    int m_count;
    int m_current;
    int m_previous;
    QColor m_color;
    QVariantAnimation m_fade;
};
