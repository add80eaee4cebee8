// Prompts of DesktopBlockingChannel: showing, the overlay's actions and reopening a program.
#include "platform/desktop/desktop_blocking_channel.h"

#include "clock.h"
#include "debug_log.h"
#include "platform/desktop/log_text.h"

#include <algorithm>
#include <exception>

namespace {

const DesktopGatePrompt *gatePromptOf(const std::optional<DesktopPrompt> &prompt)
{
    return prompt ? std::get_if<DesktopGatePrompt>(&*prompt) : nullptr;
}

const DesktopBudgetPrompt *budgetPromptOf(const std::optional<DesktopPrompt> &prompt)
{
    return prompt ? std::get_if<DesktopBudgetPrompt>(&*prompt) : nullptr;
}

void logAction(const char *action, const std::exception &error)
{
    debugLog(QStringLiteral("[DesktopBlocking] ") + QLatin1String(action) + QStringLiteral(": ")
        + logText(QString::fromUtf8(error.what())));
}

} // namespace

// A repeat for the same program and kind is ignored or swapped in place, while anything else
// counts as a new prompt and restarts m_promptShownAt.
void DesktopBlockingChannel::showPrompt(DesktopPrompt prompt)
{
    if (m_prompt && promptPackage(*m_prompt) == promptPackage(prompt) && m_prompt->index() == prompt.index()) {
        const DesktopGatePrompt *shown = gatePromptOf(m_prompt);
        // shown is null for a budget prompt, so a repeated one returns here even if its status or
        // strict flag differs.
        if (!shown || decisionKey(shown->decision) == decisionKey(std::get<DesktopGatePrompt>(prompt).decision))
            return;
        // A changed decision, such as key "P|2|5|true" becoming "L|5", replaces the content but
        // keeps the first showing time.
        setPrompt(std::move(prompt));
        return;
    }
    // A gate prompt displaced by another program's prompt is recorded as a skip, as in
    // gateGoBack(). The same program moving from gate to budget is not.
    if (const DesktopGatePrompt *shown = gatePromptOf(m_prompt); shown && shown->package != promptPackage(prompt)) {
        m_gate.recordSkip(shown->package, today());
        saveGate();
    }
    m_promptShownAt = Clock::nowMs();
    setPrompt(std::move(prompt));
}

void DesktopBlockingChannel::setPrompt(std::optional<DesktopPrompt> prompt)
{
    // An equal prompt emits nothing, so clearing when none is shown is harmless.
    if (prompt == m_prompt)
        return;
    m_prompt = std::move(prompt);
    Q_EMIT promptChanged();
}

QCoro::Task<> DesktopBlockingChannel::gateOpen()
{
    const DesktopGatePrompt *shown = gatePromptOf(m_prompt);
    const GatePause *pause = shown ? std::get_if<GatePause>(&shown->decision) : nullptr;
    if (!pause)
        co_return;
    // Copied because setPrompt() destroys the prompt that shown and pause point into.
    const QString id = shown->package;
    // An unset minutesLeft gives 5, 12 is cut to 5 and 0 is raised to 1.
    const int minutes = std::clamp(pause->minutesLeft.value_or(5), 1, 5);
    setPrompt(std::nullopt);
    try {
        // The prompt is already gone here. If unlock() returns false, the gate is still saved but
        // the program stays closed.
        const bool ok = m_gate.unlock(id, minutes, Clock::nowMs(), today(), minutesOf(id));
        saveGate();
        if (ok) {
            QCoro::Task<bool> reopening = reopen(id);
            co_await reopening;
        }
    } catch (const std::exception &error) {
        logAction("gateOpen", error);
    }
}

QCoro::Task<> DesktopBlockingChannel::gatePuzzle()
{
    const DesktopGatePrompt *shown = gatePromptOf(m_prompt);
    if (!shown)
        co_return;
    const QString id = shown->package;
    // No skip is recorded, and the program's m_hiddenWindows entry stays, so a later reopen() can
    // still restore that window.
    setPrompt(std::nullopt);
    if (m_nativeHandler)
        m_nativeHandler(MethodCall{QStringLiteral("onDeepLinkNavigate"),
            EncodableMap{{QStringLiteral("route"), QStringLiteral("gate_puzzle")}, {QStringLiteral("package"), id}}});
}

void DesktopBlockingChannel::gateGoBack()
{
    const DesktopGatePrompt *shown = gatePromptOf(m_prompt);
    if (!shown)
        return;
    const QString id = shown->package;
    m_gate.recordSkip(id, today());
    // Without this entry a later reopen() cannot restore the window and has to launch the program
    // from its catalog path.
    m_hiddenWindows.remove(id);
    setPrompt(std::nullopt);
    saveGate();
}

QCoro::Task<> DesktopBlockingChannel::playBrainGame()
{
    if (m_prompt) {
        // Copied before either branch clears the prompt. The removal below matters for a budget
        // prompt, since gateGoBack() has already done it for a gate.
        const QString id = promptPackage(*m_prompt);
        if (gatePromptOf(m_prompt))
            gateGoBack();
        else
            setPrompt(std::nullopt);
        m_hiddenWindows.remove(id);
    }
    if (m_nativeHandler)
        m_nativeHandler(MethodCall{QStringLiteral("onDeepLinkNavigate"),
            EncodableMap{
                {QStringLiteral("route"), QStringLiteral("brain_training")}, {QStringLiteral("package"), QString()}}});
    co_return;
}

QCoro::Task<> DesktopBlockingChannel::budgetAddTime()
{
    const DesktopBudgetPrompt *shown = budgetPromptOf(m_prompt);
    if (!shown)
        co_return;
    const QString id = shown->package;
    setPrompt(std::nullopt);
    try {
        // When addTime() returns false, nothing is saved or reopened, though the prompt has
        // already closed.
        if (!m_budget.addTime(countedMinutes(), today()))
            co_return;
        saveBudget();
        QCoro::Task<bool> reopening = reopen(id);
        co_await reopening;
    } catch (const std::exception &error) {
        logAction("budgetAddTime", error);
    }
}

void DesktopBlockingChannel::budgetClose()
{
    if (!m_prompt)
        return;
    m_hiddenWindows.remove(promptPackage(*m_prompt));
    setPrompt(std::nullopt);
}

// Tries to restore the hidden window first and launches the program only if that does not succeed.
// The id is taken by value so that it lives in the coroutine across the waits.
QCoro::Task<bool> DesktopBlockingChannel::reopen(QString id)
{
    // take() removes the entry, so a hidden window gets one restore attempt.
    const std::optional<EncodableValue> window
        = m_hiddenWindows.contains(id) ? std::optional(m_hiddenWindows.take(id)) : std::nullopt;
    if (window) {
        QCoro::Task<MethodResult> restoring = callHost(QStringLiteral("restoreWindow"),
            EncodableMap{{QStringLiteral("hwnd"), (*window)[u"hwnd"]}, {QStringLiteral("pid"), (*window)[u"pid"]}});
        const MethodResult restored = co_await restoring;
        // Any answer other than true, including one that is not a boolean, falls through to
        // launching.
        if (restored.value().asBool() == true)
            co_return true;
    }
    QString path;
    // The catalog's path wins over the one remembered with the window. With neither, the result is
    // false.
    if (const DesktopProgramCatalog::Program *program = m_catalog.find(id))
        path = program->path;
    else if (window)
        path = (*window)[u"path"].asString().value_or(QString());
    if (path.isEmpty())
        co_return false;
    QCoro::Task<MethodResult> launching
        = callHost(QStringLiteral("launchApp"), EncodableMap{{QStringLiteral("path"), path}});
    const MethodResult launched = co_await launching;
    co_return launched.value().asBool().value_or(false);
}
