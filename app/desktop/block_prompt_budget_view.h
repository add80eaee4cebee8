#pragma once

#include "platform/desktop/desktop_prompt.h"

#include <QWidget>

class BlockPromptCountdown;
class DeskButton;

// The used-up daily computer-time budget: close the program, play instead, or (not strict) take
// ten more minutes after a thirty-second wait.
class BlockPromptBudgetView final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int waitMs = 30'000;

    explicit BlockPromptBudgetView(DesktopBudgetPrompt prompt, QWidget *parent = nullptr);

    // The wait before extra time; null for a strict budget.
    BlockPromptCountdown *countdown() const { return m_countdown; }

private:
    void refresh();

    DesktopBudgetPrompt m_prompt;
    BlockPromptCountdown *m_countdown = nullptr;
    DeskButton *m_addTime = nullptr;
};
