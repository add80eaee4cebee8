#pragma once

#include <optional>
#include <QCoro/QCoroTask>
#include <QWidget>

class QLabel;
class QSlider;

// The sheet of the duration page that picks an exact length, 5 to 240 minutes in steps of 5.
// Only "Set Duration" gives a value; any other way of closing it gives none.
class CustomDurationSheet final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int shortest = 5;
    static constexpr int longest = 240;
    static constexpr int step = 5;

    explicit CustomDurationSheet(int minutes, QWidget *parent = nullptr);

    static QCoro::Task<std::optional<int>> show(QWidget *context, int minutes);

    int value() const { return m_value; }
    QSlider *slider() const { return m_slider; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_value;
    QSlider *m_slider;
    QLabel *m_badge;
};
