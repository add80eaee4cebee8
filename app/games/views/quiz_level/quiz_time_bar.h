#pragma once

#include <QColor>
#include <QWidget>

// The remaining time of a question as a bar: the accent, red below 30 %, empty once settled.
class QuizTimeBar final : public QWidget
{
    Q_OBJECT

public:
    explicit QuizTimeBar(QColor accent, QWidget *parent = nullptr);

    double fraction() const { return m_fraction; }
    QColor barColor() const;
    void setFraction(double fraction);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_accent;
    double m_fraction = 1;
};
