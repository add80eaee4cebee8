#include "desktop/block_prompt_overlay.h"

#include "desktop/block_prompt_budget_view.h"
#include "desktop/block_prompt_gate_view.h"
#include "platform/desktop/desktop_blocking_channel.h"

#include <QVBoxLayout>

DesktopPromptLayer::DesktopPromptLayer(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("prompt_overlay"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(&DesktopBlockingChannel::instance(), &DesktopBlockingChannel::promptChanged, this,
        &DesktopPromptLayer::refresh);
    // Hidden until the engine holds a prompt; a child of a shown window would show at once.
    hide();
    refresh();
}

void DesktopPromptLayer::refresh()
{
    const std::optional<DesktopPrompt> &prompt = DesktopBlockingChannel::instance().prompt();
    const QString key = prompt ? promptKey(*prompt) : QString();
    if (key == m_key && (m_view != nullptr) == prompt.has_value())
        return;
    m_key = key;
    if (m_view) {
        // The old view may be running the very button handler that cleared its prompt.
        m_view->hide();
        m_view->deleteLater();
        m_view = nullptr;
    }
    if (!prompt) {
        hide();
        return;
    }
    if (const auto *gate = std::get_if<DesktopGatePrompt>(&*prompt))
        m_view = new BlockPromptGateView(*gate, this);
    else
        m_view = new BlockPromptBudgetView(std::get<DesktopBudgetPrompt>(*prompt), this);
    layout()->addWidget(m_view);
    show();
    // Stacked over the navigator, the layer must be the top child to cover it.
    raise();
}
