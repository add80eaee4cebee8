#pragma once

#include "platform/desktop/desktop_prompt.h"

#include <QWidget>

class BlockPromptCountdown;
class BlockPromptRing;
class DeskButton;

// A gated program's prompt: closed for today, or the pause before opening with its five-second
// wait before "Open for … min".
class BlockPromptGateView final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int waitMs = 5000;

    explicit BlockPromptGateView(DesktopGatePrompt prompt, QWidget *parent = nullptr);

    // The wait of a pause; null for a program closed for today.
    BlockPromptCountdown *countdown() const { return m_countdown; }

private:
    QList<QWidget *> closedChoices();
    QList<QWidget *> pauseChoices(const GatePause &pause);
    void refresh();

    DesktopGatePrompt m_prompt;
    BlockPromptCountdown *m_countdown = nullptr;
    BlockPromptRing *m_ring = nullptr;
    DeskButton *m_open = nullptr;
    int m_openMinutes = 5;
};
