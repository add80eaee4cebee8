#pragma once

#include <functional>
#include <QCoro/QCoroTask>
#include <QWidget>

// The "NEW BADGE" sheet for a streak milestone just reached: the badge, the next one, the track
// of all six, "Keep going" and "View my streak", which closes the sheet before its action runs.
class StreakMilestoneSheet final : public QWidget
{
    Q_OBJECT

public:
    StreakMilestoneSheet(int milestoneDays, std::function<void()> onViewStreak, QWidget *parent = nullptr);

    // Opens the sheet over the context's navigator; completes when it closes.
    static QCoro::Task<void> show(QWidget *context, int milestoneDays, std::function<void()> onViewStreak);
    // "You focused <n> days in a row. …" with the next badge or every badge.
    static QString nextLine(int milestoneDays);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void close(bool viewStreak);

    std::function<void()> m_onViewStreak;
};

// The six milestones as dots on a line, reached ones amber, the one just reached glowing.
class MilestoneTrack final : public QWidget
{
    Q_OBJECT

public:
    explicit MilestoneTrack(int milestoneDays, QWidget *parent = nullptr);

    QSize sizeHint() const override { return {320, 48}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_days;
};
