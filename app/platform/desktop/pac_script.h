#pragma once

#include <optional>
#include <QString>
#include <QStringList>

// The proxy auto-config script: the blocked domains and their subdomains go to the loopback
// proxy on the port, the bypass entries go direct, everything else to the chained proxy or direct.
QString pacScript(
    const QStringList &domains, quint16 port, const std::optional<QString> &chain, const QStringList &bypass);
