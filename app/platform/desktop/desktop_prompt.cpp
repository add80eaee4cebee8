/*
 * Reads the package and the view key out of either kind of prompt, so callers need not check which
 * alternative the variant holds.
 */
#include "platform/desktop/desktop_prompt.h"

const QString &promptPackage(const DesktopPrompt &prompt)
{
    return std::visit([](const auto &p) -> const QString & { return p.package; }, prompt);
}

QString promptKey(const DesktopPrompt &prompt)
{
    if (const auto *gate = std::get_if<DesktopGatePrompt>(&prompt))
        return QStringLiteral("gate:") + gate->package + QLatin1Char(':') + decisionKey(gate->decision);
    return QStringLiteral("budget:") + promptPackage(prompt);
}
