#pragma once

#include "channels/method_call.h"
#include "channels/method_channel.h"
#include "platform/desktop/desktop_block_policy.h"
#include "platform/desktop/desktop_budget.h"
#include "platform/desktop/desktop_gate.h"
#include "platform/desktop/desktop_program_catalog.h"
#include "platform/desktop/desktop_prompt.h"
#include "platform/desktop/linux_process_scan.h"

#include <functional>
#include <optional>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QTimer>

// The desktop blocking engine. It answers the blocking channel inside the process, decides once a
// second (and at once on "onForeground") for the program in front, counts use per program and day,
// and publishes the gate and budget prompts.
class DesktopBlockingChannel final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DesktopBlockingChannel)

public:
    static inline const QString channelName = QStringLiteral("com.kestrova.app/blocking");
    static inline const QString hostChannelName = QStringLiteral("com.kestrova.app/desktop");

    // The client's receiver of "onBlockedAppLaunched" and "onDeepLinkNavigate".
    using NativeHandler = std::function<void(const MethodCall &event)>;
    // Seams for code that comes later: the extension bridge's session view and the tray notice.
    using PublishSession = std::function<void(bool active, qint64 endsAt, const QStringList &sites, bool strict)>;
    using Notify = std::function<QCoro::Task<>(QString title, QString body)>;

    ~DesktopBlockingChannel() override;

    static DesktopBlockingChannel &instance();
    // Test hook: a fresh, unstarted engine whose one-second timer never runs.
    static void resetForTests();

    // Keeps the handler; the first registration starts the engine.
    void setMethodCallHandler(NativeHandler handler);
    // The answer of the blocking channel, as a method channel would give it: a wrongly typed
    // argument gives an error result, never an exception.
    QCoro::Task<MethodResult> invokeMethod(QString method, EncodableValue arguments = {});

    void setPublishSession(PublishSession publish) { m_publishSession = std::move(publish); }
    void setNotify(Notify notify) { m_notify = std::move(notify); }
    // Linux only: the process folder and signal of the process scan.
    void setProcessScan(LinuxProcessScan scan) { m_processScan = std::move(scan); }

    const std::optional<DesktopPrompt> &prompt() const { return m_prompt; }
    const DesktopBlockPolicy &policy() const { return m_policy; }
    const DesktopGate &gate() const { return m_gate; }
    const DesktopBudget &budget() const { return m_budget; }
    const QHash<QString, qint64> &usageMs() const { return m_usageMs; }
    const QMap<QString, int> &screenTimeHistory() const { return m_screenTimeHistory; }
    bool isStarted() const { return m_started; }

    // One enforcement pass; begun by the timer and by answers that change what blocks.
    QCoro::Task<> tick();

    // Prompt actions of the overlay.
    QCoro::Task<> gateOpen();
    QCoro::Task<> gatePuzzle();
    void gateGoBack();
    QCoro::Task<> playBrainGame();
    QCoro::Task<> budgetAddTime();
    void budgetClose();

    // Launch at sign-in and the store check; never fail.
    static QCoro::Task<bool> getLaunchAtStartup();
    static QCoro::Task<bool> setLaunchAtStartup(bool enabled);
    static QCoro::Task<bool> isStoreInstall();

Q_SIGNALS:
    void promptChanged();

private:
    DesktopBlockingChannel();

    QCoro::Task<> start();
    void loadState();
    void startPass();
    QCoro::Task<EncodableValue> answer(QString method, EncodableValue arguments);

    // Answers.
    QCoro::Task<EncodableValue> installedApps();
    QCoro::Task<EncodableValue> icons(EncodableValue arguments);
    EncodableValue setBlockingRules(const EncodableValue &arguments);
    EncodableValue todayUsageMinutes(const EncodableValue &arguments);
    EncodableValue screenTimeHistoryAnswer(const EncodableValue &arguments);
    QCoro::Task<EncodableValue> grantGateUnlock(EncodableValue arguments);
    QCoro::Task<EncodableValue> grantEmergencyPass(EncodableValue arguments);

    // Usage days and persistence.
    void rollDay(const QDate &today);
    void archiveDay(const QString &day, const QHash<QString, qint64> &usageMs);
    void saveUsage();
    void saveGate();
    void saveBudget();
    int countedMinutes();
    QHash<QString, int> usageMinutes() const;
    int minutesOf(const QString &id) const;
    QString today() const;

    // The pass.
    QCoro::Task<> onOsCall(MethodCall call);
    void setFront(std::optional<EncodableValue> window);
    void countUsage();
    QCoro::Task<> readIdle();
    QCoro::Task<> enforce();
    QCoro::Task<> hide(EncodableValue window);
    bool budgetUsedUp();
    QCoro::Task<> checkBudgetWarning();
    QCoro::Task<> updateTray();
    QCoro::Task<> closeBlockedProcesses();
    static bool cannotSeeEveryWindow();
    void raiseBlockedEvent(const QString &id, const QString &name);

    // Prompts.
    void showPrompt(DesktopPrompt prompt);
    void setPrompt(std::optional<DesktopPrompt> prompt);
    QCoro::Task<bool> reopen(QString id);

    QCoro::Task<MethodResult> callHost(QString method, EncodableValue arguments = {});

    MethodChannel m_host;
    DesktopBlockPolicy m_policy;
    DesktopGate m_gate;
    DesktopBudget m_budget;
    DesktopProgramCatalog m_catalog;
    std::optional<DesktopPrompt> m_prompt;
    NativeHandler m_nativeHandler;
    PublishSession m_publishSession;
    Notify m_notify;
    LinuxProcessScan m_processScan;
    QTimer m_timer;
    bool m_started = false;
    qint64 m_tickCount = 0;
    std::optional<EncodableValue> m_front;
    std::optional<qint64> m_lastSampleAt; // ms since the epoch
    QString m_usageDay;
    QHash<QString, qint64> m_usageMs;
    qint64 m_lastUsageSaveAt = 0;
    int m_idleSeconds = 0;
    QMap<QString, int> m_screenTimeHistory; // sorted by day key, which is date order
    QHash<QString, EncodableValue> m_hiddenWindows;
    qint64 m_promptShownAt = 0;
    QHash<QString, qint64> m_lastBlockNoticeAt;
    std::optional<bool> m_lastQuitAllowed;
    QString m_lastTooltip;
};
