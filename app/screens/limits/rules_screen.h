#pragma once

#include "models/app_info.h"
#include "models/blocking_rule.h"

#include <optional>
#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

class QVBoxLayout;
class RuleGroupCard;
class VorezController;

// Every blocking rule, grouped by app: whether its window is open, how much of its limit is used
// and whether it blocks now; add, edit, switch and delete. It follows nothing: it reads the rules
// again when a sheet it opened closes, after a switch or a deletion, and whenever refresh is
// called from outside.
class RulesScreen final : public QWidget
{
    Q_OBJECT

public:
    explicit RulesScreen(VorezController &controller, QWidget *parent = nullptr);

    void refresh();

private:
    QCoro::Task<void> openAddRule(std::optional<QString> package);
    QCoro::Task<void> editRule(BlockingRule rule);
    QCoro::Task<void> toggleRule(QString id, bool enabled);
    QCoro::Task<void> confirmDelete(BlockingRule rule);
    std::optional<AppInfo> appOf(const QString &package) const;
    void run(QCoro::Task<void> task);

    VorezController &m_controller;
    QWidget *m_empty;
    QWidget *m_fab;
    QVBoxLayout *m_groupColumn;
    QList<RuleGroupCard *> m_groups; // kept per app
};
