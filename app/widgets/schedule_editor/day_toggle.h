#pragma once

#include <QAbstractButton>
#include <QColor>

class ClockTimer;

// One day of the custom-days row: a small square holding the day's letter, indigo when the day
// is on. A change while the row is shown blends the colours over fadeMs on the engine's clock;
// a change while hidden takes effect at once.
class DayToggle final : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int fadeMs = 150;
    static constexpr int side = 36;

    DayToggle(const QString &letter, const QString &dayName, QWidget *parent = nullptr);

    // The colours as painted now, part way through a change.
    QColor fillColor() const;
    QColor letterColor() const;
    bool isFading() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void fadeTo(bool on);
    // 0 shows the day off, 1 on.
    double level() const;
    double levelToward(bool on) const;

    ClockTimer *m_frames;
    double m_fromLevel = 0;
    qint64 m_fadeStartMs = 0;
};
