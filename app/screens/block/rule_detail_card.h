#pragma once

#include "services/rule_block_status.h"

#include <QWidget>

// Why a rule blocks the program: its schedule window, its used-up daily limit, or both. Without a
// rule it is empty and takes no space.
class RuleDetailCard final : public QWidget
{
    Q_OBJECT

public:
    explicit RuleDetailCard(const RuleBlockStatus &status, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *schedulePart(const BlockingRule &rule);
    QWidget *limitPart(const BlockingRule &rule, int usedMinutes);
};
