#pragma once

#include "models/daily_budget.h"
#include "models/daily_budget_status.h"
#include "models/day_screen_time.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QWidget>

class ClockTimer;
class DeskButton;
class DeskChoice;
class GlyphButton;
class LimitPage;
class QLabel;
class QVBoxLayout;
class ShareBar;
class ToggleSwitch;
class VorezController;
class WeekChart;

// The daily screen-time budget: today's use, the switch, the limit with steps, presets and a
// suggestion from the last days, strict, the programs that never count, the last days as a
// chart and how it works. The budget is read from the controller at every refresh; today's
// status is loaded at opening, every minute, on resume and after each save; the history once.
class DailyLimitScreen final : public QWidget
{
    Q_OBJECT

public:
    explicit DailyLimitScreen(VorezController &controller, QWidget *parent = nullptr);

    const DailyBudgetStatus &status() const { return m_status; }

private:
    QWidget *buildToday();
    QWidget *buildSwitch();
    QWidget *buildLimit();
    QWidget *buildStrict();
    QWidget *buildNeverCounted();
    QWidget *buildWeek();
    QWidget *buildHowItWorks();
    void refresh();
    void refreshAllowedRows(const DailyBudget &budget);

    QCoro::Task<void> loadStatus();
    QCoro::Task<void> loadHistory();
    QCoro::Task<void> save(DailyBudget budget);
    QCoro::Task<void> setLimitEnabled(bool enabled);
    QCoro::Task<void> addAllowed();
    void setLimit(int minutes);
    void run(QCoro::Task<void> task);

    VorezController &m_controller;
    DailyBudgetStatus m_status;
    QList<DayScreenTime> m_history;
    ClockTimer *m_reload;
    bool m_phone;

    LimitPage *m_page;
    QLabel *m_todayTitle = nullptr;
    QLabel *m_todayBody = nullptr;
    ShareBar *m_todayBar = nullptr;
    QLabel *m_switchTitle = nullptr;
    QLabel *m_switchSubtitle = nullptr;
    ToggleSwitch *m_switch = nullptr;
    QWidget *m_limitCard = nullptr;
    GlyphButton *m_less = nullptr;
    GlyphButton *m_more = nullptr;
    QLabel *m_limitValue = nullptr;
    QList<std::pair<int, DeskChoice *>> m_presets;
    QWidget *m_suggestion = nullptr;
    QLabel *m_suggestionText = nullptr;
    DeskButton *m_useSuggestion = nullptr;
    QWidget *m_strictCard = nullptr;
    ToggleSwitch *m_strict = nullptr;
    QWidget *m_neverCard = nullptr;
    QLabel *m_neverText = nullptr;
    QVBoxLayout *m_allowedColumn = nullptr;
    QHash<QString, QWidget *> m_allowedRows; // by program id, kept while the id stays allowed
    QWidget *m_weekCard = nullptr;
    QLabel *m_weekTitle = nullptr;
    QLabel *m_weekSummary = nullptr;
    WeekChart *m_chart = nullptr;
};
