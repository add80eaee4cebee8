#pragma once

#include <QWidget>

// The collapsed mini timer: a dot and the time left, centred. Assistive tools read only the
// time left and how to see more.
class MiniTimerPill final : public QWidget
{
    Q_OBJECT

public:
    explicit MiniTimerPill(QWidget *parent = nullptr);

    void setRemaining(const QString &remaining);
    QString remaining() const { return m_remaining; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_remaining;
};
