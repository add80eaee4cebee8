#pragma once

#include "models/app_info.h"
#include "models/blocking_rule.h"

#include <array>
#include <optional>
#include <QCoro/QCoroTask>
#include <QList>
#include <QTime>
#include <QWidget>

class AppIcon;
class DeskButton;
class DeskChoice;
class DeskPrimaryButton;
class QLabel;
class QStackedWidget;
class VorezController;

// Creates a schedule rule for one app, or edits a rule: the app, a daily window and its weekdays.
// It hands the finished rule to the controller and closes; a dismissed sheet changes nothing.
class AddRuleSheet final : public QWidget
{
    Q_OBJECT

public:
    AddRuleSheet(VorezController &controller, std::optional<AppInfo> app, std::optional<BlockingRule> editingRule,
        QWidget *parent = nullptr);

    // Completes when the sheet closes, saved or dismissed.
    static QCoro::Task<void> show(QWidget *context, std::optional<AppInfo> app, VorezController &controller,
        std::optional<BlockingRule> editingRule = std::nullopt);

    const std::optional<AppInfo> &selectedApp() const { return m_app; }
    QTime startTime() const { return m_start; }
    QTime endTime() const { return m_end; }
    bool isValid() const;

    QCoro::Task<void> save();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    QCoro::Task<void> pickApp();
    QCoro::Task<void> pickTime(bool start);

    VorezController &m_controller;
    std::optional<AppInfo> m_app;
    std::optional<BlockingRule> m_editing;
    QTime m_start;
    QTime m_end;
    std::array<bool, 7> m_days{};
    bool m_saving = false;

    QStackedWidget *m_appSelector;
    QLabel *m_appName;
    QLabel *m_appCategory;
    AppIcon *m_appIcon;
    DeskButton *m_startButton;
    DeskButton *m_endButton;
    QWidget *m_emptyNotice;
    QWidget *m_midnightNotice;
    std::array<DeskChoice *, 7> m_dayChoices{};
    DeskPrimaryButton *m_saveButton;
};
