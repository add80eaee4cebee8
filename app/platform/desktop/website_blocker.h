#pragma once

#include "change_notifier.h"
#include "json.h"
#include "platform/desktop/step_queue.h"
#include "platform/desktop/system_proxy.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <QDateTime>
#include <QEventLoop>
#include <QHash>
#include <QPointer>
#include <QStringList>

class QTcpServer;
class QTimer;

// Blocks websites without a browser add-on: while a session blocks sites, the system proxy
// setting points at an auto-config script served here, which sends only the blocked domains to
// the proxy on the same loopback port. Domain changes and the proxy watch run on one queue.
class WebsiteBlocker final : public ChangeNotifier
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WebsiteBlocker)

public:
    static inline const QString savedSettingKey = QStringLiteral("desktop_proxy_saved_v1");
    static constexpr quint16 firstPort = 47620;
    static constexpr quint16 lastPort = 47624;
    static constexpr std::chrono::milliseconds watchInterval{15'000};
    // How long the quit may wait for the setting to be given back.
    static constexpr std::chrono::milliseconds quitGiveBackLimit{5'000};

    static WebsiteBlocker &instance();
    // Test hook: a fresh blocker with this proxy access (none for no access).
    static void resetForTests(std::unique_ptr<SystemProxy> proxy);

    static bool isOurPac(const std::optional<QString> &text);

    // Binds and serves, then repairs a setting left behind by an earlier run.
    QCoro::Task<void> start();
    // Completes when this change has been applied.
    QCoro::Task<void> setDomains(QStringList domains);

    std::optional<QString> blockedSiteFor(const QString &host) const;
    QString pacScript() const;
    std::optional<quint16> port() const;
    QString pacUrl() const;
    QStringList domains() const { return m_domains; }
    std::optional<QString> unavailableReason() const { return m_unavailableReason; }
    std::optional<Json> heldSetting() const { return m_heldSetting; }
    // A give-back failed: the held setting is kept and the watch retries the restore.
    bool giveBackPending() const { return m_giveBackPending; }

    void setOnSiteBlocked(std::function<void(const QString &domain)> callback);
    // Reports a blocked domain at most once per ten minutes.
    void reportBlocked(const QString &domain);

    // Test hooks: the header wait of a connection, and one firing of the watch.
    void setHeaderTimeoutForTests(std::chrono::milliseconds timeout) { m_headerTimeout = timeout; }
    std::chrono::milliseconds headerTimeout() const { return m_headerTimeout; }
    QCoro::Task<void> runWatchCheckForTests();
    bool watchRunning() const;

    ~WebsiteBlocker() override;

private:
    explicit WebsiteBlocker(std::unique_ptr<SystemProxy> proxy);

    bool bind();
    void accept();
    QCoro::Task<void> apply(QStringList list);
    QCoro::Task<void> takeOver(QStringList list);
    void startWatch();
    void stopWatch();
    QCoro::Task<void> watchCheck();
    QCoro::Task<void> giveBack();
    QCoro::Task<void> recover();
    QCoro::Task<void> save(Json setting);
    QCoro::Task<void> forget();
    void setUnavailable(QString text);
    void clearHeld();
    std::optional<Json> savedSetting() const;
    void giveBackOnQuit();
    QCoro::Task<void> giveBackAfterQueue(std::shared_ptr<bool> done, QPointer<QEventLoop> loop);

    std::unique_ptr<SystemProxy> m_proxy;
    QTcpServer *m_server = nullptr;
    QStringList m_domains;
    int m_revision = 0;
    std::optional<Json> m_heldSetting;
    std::optional<QString> m_chain;
    QStringList m_bypass;
    std::optional<QString> m_unavailableReason;
    bool m_giveBackPending = false;
    QTimer *m_watch = nullptr;
    StepQueue m_queue;
    QHash<QString, QDateTime> m_lastNotice;
    std::function<void(const QString &)> m_onSiteBlocked;
    std::chrono::milliseconds m_headerTimeout{10'000};
};
