/*
 * Points the system's proxy setting at a loopback server while a list of domains is blocked, and
 * puts the user's own setting back afterwards. start binds the server and repairs a leftover
 * setting; setDomains then queues apply, which takes the setting over, refreshes it or gives it
 * back. List changes, watch checks and the give-back on quit share the held setting and go through
 * one queue, so they never overlap. The user's setting is stored before the system's is changed,
 * so a later run can restore it after a crash.
 */
#include "platform/desktop/website_blocker.h"

#include "app_lifecycle.h"
#include "clock.h"
#include "debug_log.h"
#include "platform/desktop/pac_script.h"
#include "platform/desktop/proxy_connection.h"
#include "signal_wait.h"
#include "storage/settings_store.h"

#include <exception>
#include <QEventLoop>
#include <QTcpServer>
#include <QTimer>

namespace {

std::unique_ptr<WebsiteBlocker> &blockerHolder()
{
    static std::unique_ptr<WebsiteBlocker> blocker;
    return blocker;
}

const QString noPortText
    = QStringLiteral("Stellwick couldn't start its website blocker (ports 47620-47624 are in use).");
const QString noAccessText = QStringLiteral("This computer's proxy setting can't be changed by Stellwick.");
const QString unreadableText = QStringLiteral("Stellwick couldn't read this computer's proxy setting.");
const QString otherScriptText
    = QStringLiteral("This computer already uses a proxy setup script, so Stellwick can\u2019t block websites here.");
const QString notAcceptedText = QStringLiteral("Stellwick couldn't change this computer's proxy setting.");
constexpr qint64 noticeIntervalSeconds = 600;

} // namespace

WebsiteBlocker &WebsiteBlocker::instance()
{
    if (!blockerHolder())
        blockerHolder().reset(new WebsiteBlocker(SystemProxy::forPlatform()));
    return *blockerHolder();
}

void WebsiteBlocker::resetForTests(std::unique_ptr<SystemProxy> proxy)
{
    // The new blocker is built before the old one is destroyed. The two do not compete for a port,
    // as ports are bound in start.
    blockerHolder().reset(new WebsiteBlocker(std::move(proxy)));
}

WebsiteBlocker::WebsiteBlocker(std::unique_ptr<SystemProxy> proxy)
    : m_proxy(std::move(proxy))
    , m_queue(QStringLiteral("[WebsiteBlocker] "))
{
    connect(&AppLifecycle::instance(), &AppLifecycle::aboutToQuit, this, &WebsiteBlocker::giveBackOnQuit);
}

WebsiteBlocker::~WebsiteBlocker() = default;

bool WebsiteBlocker::isOurPac(const std::optional<QString> &text)
{
    // The prefix leaves out the last port digit and the text after the path is free, so the
    // address is recognised whichever port from 47620 to 47624 was bound and whatever its
    // revision.
    return text && text->startsWith(u"http://127.0.0.1:4762") && text->contains(u"/stellwick.pac");
}

std::optional<quint16> WebsiteBlocker::port() const
{
    if (!m_server)
        return std::nullopt;
    return m_server->serverPort();
}

QString WebsiteBlocker::pacUrl() const
{
    return QStringLiteral("http://127.0.0.1:") + QString::number(port().value_or(firstPort))
        + QStringLiteral("/stellwick.pac?v=") + QString::number(m_revision);
}

QString WebsiteBlocker::pacScript() const
{
    // The leading "::" picks the free function; without it the name would mean this method, which
    // takes no arguments.
    return ::pacScript(m_domains, port().value_or(firstPort), m_chain, m_bypass);
}

std::optional<QString> WebsiteBlocker::blockedSiteFor(const QString &host) const
{
    QString name = host.toLower();
    if (name.endsWith(u'.'))
        name.chop(1);
    for (const QString &entry : m_domains) {
        if (name == entry || name.endsWith(u'.' + entry))
            return entry;
    }
    return std::nullopt;
}

void WebsiteBlocker::setOnSiteBlocked(std::function<void(const QString &)> callback)
{
    m_onSiteBlocked = std::move(callback);
}

void WebsiteBlocker::reportBlocked(const QString &domain)
{
    const QDateTime now = Clock::now();
    const auto last = m_lastNotice.constFind(domain);
    // At most one notice per domain in ten minutes: after one at 12:00:00, a try at 12:09:59 is
    // silent and one at 12:10:00 is reported. Silent tries do not move the stored time, so
    // constant retries cannot hold notices back for good.
    if (last != m_lastNotice.constEnd() && last->secsTo(now) < noticeIntervalSeconds)
        return;
    m_lastNotice.insert(domain, now);
    if (m_onSiteBlocked)
        m_onSiteBlocked(domain);
}

QCoro::Task<void> WebsiteBlocker::start()
{
    if (m_server)
        co_return;
    if (m_proxy) {
        const QPointer<WebsiteBlocker> self(this);
        // Asked on a later turn of the event loop, as start-up shows the window first.
        QTimer turn;
        turn.setSingleShot(true);
        SignalWait later(&turn, &QTimer::timeout);
        turn.start(0);
        co_await later;
        // Another start may have bound the server during the wait, so this is checked again after
        // each one.
        if (!self || m_server)
            co_return;
        auto asking = m_proxy->isUsable();
        const bool usable = co_await std::move(asking);
        if (!self || m_server)
            co_return;
        // Without a proxy object apply answers with the no-access text and recover does nothing.
        if (!usable)
            m_proxy.reset();
    }
    if (!bind()) {
        setUnavailable(noPortText);
        co_return;
    }
    // No session is active yet, so a system setting that points at our script is left from an
    // earlier run and is undone here.
    auto repair = recover();
    co_await std::move(repair);
}

bool WebsiteBlocker::bind()
{
    for (quint16 candidate = firstPort; candidate <= lastPort; ++candidate) {
        auto *server = new QTcpServer(this);
        if (server->listen(QHostAddress::LocalHost, candidate)) {
            m_server = server;
            connect(server, &QTcpServer::newConnection, this, &WebsiteBlocker::accept);
            connect(server, &QTcpServer::acceptError, this, [server](QAbstractSocket::SocketError) {
                debugLog(QStringLiteral("[WebsiteBlocker] ") + server->errorString());
            });
            return true;
        }
        delete server;
    }
    return false;
}

void WebsiteBlocker::accept()
{
    // Several clients may be waiting behind one signal, so the queue is emptied. Each connection
    // object deletes itself when done; the server as parent removes those still open when it goes.
    while (QTcpSocket *socket = m_server->nextPendingConnection())
        new ProxyConnection(socket, *this, m_server);
}

QCoro::Task<void> WebsiteBlocker::setDomains(QStringList domains)
{
    // The step keeps its own copy of the list, as it may have to wait for earlier steps. If the
    // blocker is destroyed first, the step never runs.
    auto step = m_queue.run([this, domains] { return apply(domains); });
    co_await std::move(step);
}

QCoro::Task<void> WebsiteBlocker::apply(QStringList list)
{
    const QPointer<WebsiteBlocker> self(this); // tests and quit may destroy us mid-wait
    // The same list is skipped when there is nothing left to do: it is empty, its setting is held,
    // or it was refused with a reason. A list stored before the server was bound has neither, so
    // passing it again goes on to the take-over.
    if (list == m_domains && (list.isEmpty() || m_heldSetting || m_unavailableReason))
        co_return;
    if (list.isEmpty()) {
        // Cleared before the restore, so the proxy stops refusing these sites at once even if
        // giving the setting back takes time or fails.
        m_domains.clear();
        auto back = giveBack();
        co_await std::move(back);
        if (!self)
            co_return;
        notifyListeners();
        co_return;
    }
    if (!m_proxy) {
        m_domains = list;
        setUnavailable(noAccessText);
        co_return;
    }
    // Without a bound port there is no address to give the system, so the list is just stored.
    if (!m_server) {
        m_domains = list;
        notifyListeners();
        co_return;
    }
    if (m_heldSetting) {
        // Blocking, or a give-back that has not gone through yet: block again with the kept setting.
        m_domains = list;
        ++m_revision;
        // Tells the next watch check to keep the blocking up instead of finishing the earlier
        // give-back.
        m_giveBackPending = false;
        m_unavailableReason.reset();
        if (!watchRunning())
            startWatch();
        // The result is not looked at: if the system still shows another address, the next watch
        // check writes this one again.
        auto use = m_proxy->usePac(pacUrl(), *m_heldSetting);
        co_await std::move(use);
        if (!self)
            co_return;
        notifyListeners();
        co_return;
    }
    auto over = takeOver(std::move(list));
    co_await std::move(over);
    if (!self)
        co_return;
}

QCoro::Task<void> WebsiteBlocker::takeOver(QStringList list)
{
    const QPointer<WebsiteBlocker> self(this); // tests and quit may destroy us mid-wait
    auto reading = m_proxy->read();
    const std::optional<Json> current = co_await std::move(reading);
    if (!self)
        co_return;
    // Nothing has been changed at this point, so there is nothing to undo. The same holds for the
    // refusal below.
    if (!current) {
        m_domains = list;
        setUnavailable(unreadableText);
        co_return;
    }
    if (m_proxy->refusesTakeOver(*current)) {
        m_domains = list;
        setUnavailable(otherScriptText);
        co_return;
    }
    // A setting that already points at our script is a leftover: never hold or save it as the user's.
    Json setting = *current;
    if (isOurPac(m_proxy->pacOf(*current)))
        setting = savedSetting().value_or(m_proxy->withoutStellwick(*current));

    // The script is built from these fields whenever it is fetched, which may happen as soon as
    // usePac writes the address. They must be set before that, or unblocked traffic would miss the
    // user's own proxy.
    m_chain = m_proxy->chainOf(setting);
    m_bypass = m_proxy->bypassOf(setting);
    m_domains = list;
    ++m_revision;
    // Must finish before usePac: if the program dies in between, the stored copy is what recover
    // restores from.
    auto saving = save(setting);
    co_await std::move(saving);
    if (!self)
        co_return;
    auto use = m_proxy->usePac(pacUrl(), setting);
    const bool useDone = co_await std::move(use);
    if (!self)
        co_return;
    if (!useDone) {
        // Part of the setting may already point at us: the same repair as after a crash puts it
        // back, and keeps the saved copy while it cannot.
        auto repairing = recover();
        co_await std::move(repairing);
        if (!self)
            co_return;
        m_chain.reset();
        m_bypass.clear();
        setUnavailable(notAcceptedText);
        co_return;
    }
    // Set after usePac has succeeded, as apply, giveBack and watchCheck read its presence as a
    // sign that the system's setting is in our hands.
    m_heldSetting = setting;
    m_unavailableReason.reset();
    startWatch();
    notifyListeners();
}

void WebsiteBlocker::startWatch()
{
    // Removes a running timer first, so there is never more than one.
    stopWatch();
    m_watch = new QTimer(this);
    m_watch->setInterval(watchInterval);
    // The check goes through the queue, so it cannot write the address in the middle of a
    // take-over or give-back. The returned task is dropped; a QCoro task starts at once and runs
    // on without being awaited.
    connect(m_watch, &QTimer::timeout, this, [this] { m_queue.run([this] { return watchCheck(); }); });
    m_watch->start();
}

void WebsiteBlocker::stopWatch()
{
    delete m_watch;
    m_watch = nullptr;
}

bool WebsiteBlocker::watchRunning() const
{
    return m_watch != nullptr;
}

QCoro::Task<void> WebsiteBlocker::runWatchCheckForTests()
{
    auto step = m_queue.run([this] { return watchCheck(); });
    co_await std::move(step);
}

QCoro::Task<void> WebsiteBlocker::watchCheck()
{
    if (!m_proxy || !m_heldSetting)
        co_return;
    // The user's setting is still owed to the system, so another restore is tried instead of
    // writing our address again.
    if (m_giveBackPending) {
        auto back = giveBack();
        co_await std::move(back);
        co_return;
    }
    auto reading = m_proxy->read();
    const std::optional<Json> current = co_await std::move(reading);
    // The address is compared with its revision, so one from an older list is replaced too. When
    // something else has changed the setting, ours is written back and the change is not adopted:
    // m_heldSetting stays as it was read at the take-over.
    if (!current || !m_heldSetting || m_proxy->pacOf(*current) == pacUrl())
        co_return;
    auto use = m_proxy->usePac(pacUrl(), *m_heldSetting);
    co_await std::move(use);
}

QCoro::Task<void> WebsiteBlocker::giveBack()
{
    const QPointer<WebsiteBlocker> self(this); // tests and quit may destroy us mid-wait
    // Stopped first, so that no tick queues another check while the restore is under way.
    stopWatch();
    if (m_heldSetting) {
        auto restoring = m_proxy->restore(*m_heldSetting);
        const bool restoringDone = co_await std::move(restoring);
        if (!self)
            co_return;
        if (!restoringDone) {
            // Keep the user's setting and its saved copy; the watch tries again.
            debugLog(QStringLiteral("[WebsiteBlocker] give-back: the setting was not restored"));
            // With this flag set and the setting still held, each watch check calls giveBack again
            // until the restore succeeds or a new list starts blocking.
            m_giveBackPending = true;
            m_unavailableReason.reset();
            startWatch();
            co_return;
        }
    }
    // A refusal met without a held setting stays: it tells about this computer, so the start
    // dialog can warn before the next session, whose take-over checks again.
    clearHeld();
    auto forgetting = forget();
    co_await std::move(forgetting);
    if (!self)
        co_return;
}

// Resets what belongs to one held setting. m_revision is left alone, so the next take-over still
// gets an address not used before in this run.
void WebsiteBlocker::clearHeld()
{
    m_heldSetting.reset();
    m_chain.reset();
    m_bypass.clear();
    m_giveBackPending = false;
}

QCoro::Task<void> WebsiteBlocker::recover()
{
    if (!m_proxy)
        co_return;
    const QPointer<WebsiteBlocker> self(this);
    try {
        auto reading = m_proxy->read();
        const std::optional<Json> current = co_await std::move(reading);
        if (!self)
            co_return;
        // Without a reading the saved copy may still be the only record of the user's setting.
        if (!current)
            co_return;
        // The system does not use our script, so the user's setting is already in place. The
        // stored copy is dropped, or a later repair could bring back an outdated one.
        if (!isOurPac(m_proxy->pacOf(*current))) {
            auto forgetting = forget();
            co_await std::move(forgetting);
            co_return;
        }
        // The stored copy is the full setting the user had. Without it, the best that is left is
        // the current setting with our address taken out.
        const Json setting = savedSetting().value_or(m_proxy->withoutStellwick(*current));
        auto restoring = m_proxy->restore(setting);
        const bool restored = co_await std::move(restoring);
        if (!self)
            co_return;
        // The stored copy stays, so the next repair can try again with it.
        if (!restored) {
            debugLog(QStringLiteral("[WebsiteBlocker] recover: the setting was not restored"));
            co_return;
        }
        auto forgetting = forget();
        // Errors from reading, restoring or the store end in the handler below, so neither start
        // nor a failed take-over is cut short by them.
        co_await std::move(forgetting);
    } catch (const std::exception &error) {
        debugLog(QStringLiteral("[WebsiteBlocker] recover: ") + QString::fromUtf8(error.what()));
    }
}

std::optional<Json> WebsiteBlocker::savedSetting() const
{
    const std::optional<QString> text = SettingsStore::instance().getString(savedSettingKey);
    if (!text)
        return std::nullopt;
    // Text that does not parse, or parses to something other than an object, counts as no copy;
    // callers then use withoutStellwick.
    std::optional<Json> setting = json::parse(*text);
    if (!setting || !setting->is_object())
        return std::nullopt;
    return setting;
}

QCoro::Task<void> WebsiteBlocker::save(Json setting)
{
    auto writing = SettingsStore::instance().setString(savedSettingKey, json::dump(setting));
    co_await std::move(writing);
}

QCoro::Task<void> WebsiteBlocker::forget()
{
    auto removing = SettingsStore::instance().remove(savedSettingKey);
    co_await std::move(removing);
}

void WebsiteBlocker::setUnavailable(QString text)
{
    m_unavailableReason = std::move(text);
    notifyListeners();
}

void WebsiteBlocker::giveBackOnQuit()
{
    // On Windows the host program writes its copy back itself.
    if (!m_proxy || m_proxy->restoredOnQuitByHost())
        return;
    // Shared with the coroutine, which may still be waiting when the time limit ends this method
    // and would otherwise write to a variable that is gone.
    auto done = std::make_shared<bool>(false);
    QEventLoop loop;
    auto running = giveBackAfterQueue(done, &loop);
    // The coroutine starts running at the call and may finish before it returns. Its quit would
    // then have come before exec and had no effect, and the loop would wait out the whole limit.
    if (!*done) {
        // Bounds the wait, so a tool that hangs cannot keep the program from quitting.
        QTimer::singleShot(quitGiveBackLimit, &loop, &QEventLoop::quit);
        loop.exec();
    }
    if (!*done)
        debugLog(QStringLiteral("[WebsiteBlocker] the setting was not given back before the quit"));
}

QCoro::Task<void> WebsiteBlocker::giveBackAfterQueue(std::shared_ptr<bool> done, QPointer<QEventLoop> loop)
{
    // Queued behind a step that may still be running, so a take-over in progress is completed
    // first and then undone.
    auto step = m_queue.run([this] { return giveBack(); });
    co_await std::move(step);
    *done = true;
    // The loop is a local of giveBackOnQuit, and the pointer is null once the limit has passed and
    // that method has returned.
    if (loop)
        loop->quit();
}
