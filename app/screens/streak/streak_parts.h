#pragma once

#include <QColor>
#include <QDate>
#include <QSet>
#include <QWidget>

class QLabel;

// The painted pieces of the streak screen and the new-badge sheet.

namespace StreakTone {
QColor amber();
// The amber for text, readable on the theme's page.
QColor amberText();
QColor blue();
QColor green();
QColor grey();
QColor card();
QColor border();
} // namespace StreakTone

// An icon on a round (or rounded-square) tint of its colour.
class StreakIconDisc final : public QWidget
{
    Q_OBJECT

public:
    StreakIconDisc(int side, double iconSize, bool round, QWidget *parent = nullptr);

    void setIcon(char16_t icon, const QColor &color, const QColor &fill);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_iconSize;
    bool m_round;
    char16_t m_icon = 0;
    QColor m_color;
    QColor m_fill;
};

// The time left today: a clock icon and the text in amber, on an amber tint.
class StreakTimeLeftChip final : public QWidget
{
    Q_OBJECT

public:
    explicit StreakTimeLeftChip(QWidget *parent = nullptr);

    void setText(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *m_text;
};

// The small square of the month legend: filled amber for an active day, amber-outlined for today.
class StreakLegendMark final : public QWidget
{
    Q_OBJECT

public:
    explicit StreakLegendMark(bool filled, QWidget *parent = nullptr);

    bool filled() const { return m_filled; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_filled;
};

// One day of the week row or the month grid.
class StreakDayCell final : public QWidget
{
    Q_OBJECT

public:
    enum class Look { weekCircle, monthBox };

    StreakDayCell(Look look, QWidget *parent = nullptr);

    // An invalid date leaves an empty space.
    void setDay(const QDate &day, const QDate &today, bool active);
    bool active() const { return m_active; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Look m_look;
    QDate m_day;
    QDate m_today;
    bool m_active = false;
};
