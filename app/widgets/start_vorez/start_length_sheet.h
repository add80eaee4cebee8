#pragma once

#include <optional>
#include <QCoro/QCoroTask>
#include <QWidget>

class QLabel;
class QSlider;

// The start card's custom length: 5 minutes to 8 hours in steps of 5. "Done" gives the value;
// any other way of closing gives none.
class StartLengthSheet final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int shortest = 5;
    static constexpr int longest = 480;
    static constexpr int step = 5;

    explicit StartLengthSheet(int minutes, QWidget *parent = nullptr);

    static QCoro::Task<std::optional<int>> show(QWidget *context, int minutes);

    int value() const { return m_value; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_value;
    QSlider *m_slider;
    QLabel *m_shown;
};
