#pragma once

#include "channels/method_channel.h"

#include <QObject>
#include <QString>

// The phone form's answerer of "com.kestrova.app/blocking", standing in for the phone platform's
// native blocking service, which this build does not have. It keeps what it is told and answers as
// a permissive service would: every permission granted, nothing counted, nothing pending.
class PhoneBlockingStandIn final
{
public:
    ~PhoneBlockingStandIn();

    // Installs the answerer on the native side of the messenger, once per process (or per reset).
    static PhoneBlockingStandIn &instance();
    static void resetForTests();

    // What the application last pushed.
    const EncodableValue &session() const { return m_session; }
    const QString &rulesJson() const { return m_rulesJson; }
    const QString &gateAppsJson() const { return m_gateAppsJson; }
    const QString &budgetJson() const { return m_budgetJson; }
    const QString &alarmsJson() const { return m_alarmsJson; }
    const EncodableValue &widgetData() const { return m_widgetData; }

    // Raises one of the service's events ("onBlockedAppLaunched", "onDeepLinkNavigate") toward the app.
    void raise(const QString &event, const EncodableValue &arguments) const;

private:
    PhoneBlockingStandIn();
    EncodableValue answer(const MethodCall &call);

    MethodChannel m_channel;
    EncodableValue m_session;
    QString m_rulesJson;
    QString m_gateAppsJson;
    QString m_budgetJson;
    QString m_alarmsJson;
    EncodableValue m_widgetData;
};
