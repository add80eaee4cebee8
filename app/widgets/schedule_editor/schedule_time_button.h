#pragma once

#include <QAbstractButton>

// A time button of the schedule editor: its caption ("STARTS", "ENDS") over the time it holds.
class ScheduleTimeButton final : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ScheduleTimeButton(const QString &caption, QWidget *parent = nullptr);

    QString caption() const { return m_caption; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
};
