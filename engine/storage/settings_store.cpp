/*
 * Keeps preferences in memory and writes the whole set to disk behind each change. A setter edits
 * m_values, persist gives the change a number, and writeAfter either starts a write on the pool's
 * thread or waits for the one in progress. A write covers the changes numbered before it started,
 * so a burst of changes shares writes. Comparing m_changeCount with m_writtenCount tells what is
 * still owed, which is also how flushNow decides at quit.
 */
#include "storage/settings_store.h"

#include "app_paths.h"
#include "clock.h"
#include "debug_log.h"
#include "signal_wait.h"
#include "storage/atomic_file.h"
#include "storage/json_object_file.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

namespace {

const QString prefix = QStringLiteral("prefs.");

std::string memberName(const QString &key)
{
    return json::str(prefix + key);
}

// Accepts a string, or an array holding nothing but strings; an empty array passes, so an empty
// list survives a reload. getStringList converts entries without checking them and relies on this
// filter.
bool isStoredKind(const Json &value)
{
    if (value.is_string())
        return true;
    if (!value.is_array())
        return false;
    for (const Json &entry : value) {
        if (!entry.is_string())
            return false;
    }
    return true;
}

std::unique_ptr<SettingsStore> &holder()
{
    static std::unique_ptr<SettingsStore> store;
    return store;
}

} // namespace

SettingsStore &SettingsStore::instance()
{
    auto &store = holder();
    if (!store)
        store.reset(new SettingsStore(AppPaths::dataDir() + u'/' + fileName));
    return *store;
}

void SettingsStore::resetForTests()
{
    holder().reset();
}

SettingsStore::SettingsStore(const QString &path)
    : m_path(path)
{
    m_writer.setMaxThreadCount(1);
    load();
    // A write still queued when the loop ends would never land: finish it synchronously.
    if (auto *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &SettingsStore::flushNow);
}

void SettingsStore::flushNow()
{
    // Lets a write on the worker finish first, so that two writes do not replace the file at once.
    // This blocks the thread, so a writeAfter awaiting that write may not have raised
    // m_writtenCount yet; the values are then simply written once more.
    m_writer.waitForDone();
    if (m_writtenCount >= m_changeCount)
        return;
    const QString error = writeFileAtomically(m_path, QByteArray::fromStdString(m_values.dump()));
    m_writtenCount = m_changeCount;
    if (!error.isEmpty())
        debugLog(QStringLiteral("Error saving preferences to disk: ") + error);
}

void SettingsStore::load()
{
    const JsonObjectRead read = readJsonObjectFile(m_path);
    if (!read.openError.isEmpty())
        debugLog(QStringLiteral("Error reading preferences from disk: ") + read.openError);
    if (!read.movedAside.isEmpty())
        debugLog(QStringLiteral("Preferences file is not a JSON object; moved aside to ") + read.movedAside);
    if (!read.object)
        return;
    for (const auto &[name, value] : read.object->items()) {
        // Members with another name or kind stay out of m_values, so the next write leaves them
        // out of the file.
        if (name.starts_with("prefs.") && isStoredKind(value))
            m_values[name] = value;
    }
}

std::optional<QString> SettingsStore::getString(const QString &key) const
{
    const Json *value = json::member(m_values, memberName(key));
    return value ? json::asString(*value) : std::nullopt;
}

std::optional<QStringList> SettingsStore::getStringList(const QString &key) const
{
    const Json *value = json::member(m_values, memberName(key));
    if (!value || !value->is_array())
        return std::nullopt;
    QStringList list;
    for (const Json &entry : *value)
        list.append(json::qstr(entry.get<std::string>()));
    return list;
}

bool SettingsStore::contains(const QString &key) const
{
    return json::member(m_values, memberName(key));
}

QStringList SettingsStore::keys() const
{
    QStringList out;
    // Cuts the prefix off again, so callers get back the key they stored: "prefs.theme" becomes
    // "theme".
    for (const auto &[name, value] : m_values.items())
        out.append(json::qstr(name).mid(prefix.size()));
    return out;
}

QCoro::Task<bool> SettingsStore::setString(const QString &key, const QString &value)
{
    m_values[memberName(key)] = json::str(value);
    return persist();
}

QCoro::Task<bool> SettingsStore::setStringList(const QString &key, const QStringList &value)
{
    m_values[memberName(key)] = json::fromStringList(value);
    return persist();
}

QCoro::Task<bool> SettingsStore::remove(const QString &key)
{
    // Removing an absent key still counts as a change and causes a write.
    m_values.erase(memberName(key));
    return persist();
}

QCoro::Task<bool> SettingsStore::clear()
{
    m_values = Json::object();
    return persist();
}

QCoro::Task<bool> SettingsStore::persist()
{
    const QPointer<SettingsStore> self(this); // the store may be gone when its write ends
    ++m_pendingWrites;
    // The number is taken with no suspension since the edit of m_values, so a write whose covered
    // count reaches it holds that edit.
    auto write = writeAfter(++m_changeCount);
    const bool ok = co_await write;
    if (self)
        --m_pendingWrites;
    co_return ok;
}

QCoro::Task<bool> SettingsStore::writeAfter(quint64 change)
{
    const QPointer<SettingsStore> self(this);
    // A loop, because one writeFinished wakes all waiters and the first to resume may start the
    // next write. With changes 1, 2 and 3 made at once, the first write covers 1; then one waiter
    // writes with covered at 3, and the other waits again and answers with that result.
    while (m_writing) {
        SignalWait finished(this, &SettingsStore::writeFinished);
        co_await finished;
        if (!self)
            co_return false; // gone before this change was written
    }
    // A write that started after this change already carried it.
    if (m_writtenCount >= change)
        co_return m_lastWriteOk;

    m_writing = true;
    // The count and the bytes are taken together, before any suspension. A change made during the
    // write gets a higher number and is written afterwards, and the worker sees a copy, never
    // m_values.
    const quint64 covered = m_changeCount;
    const QByteArray bytes = QByteArray::fromStdString(m_values.dump());
    // g++ 12 destroys temporaries inside a co_await expression twice: build the future first.
    QFuture<QString> write
        = QtConcurrent::run(&m_writer, [path = m_path, bytes] { return writeFileAtomically(path, bytes); });
    const QString error = co_await write;
    // Without the store only local values may be used, so the answer comes from this write's own
    // error text.
    if (!self)
        co_return error.isEmpty();
    m_writing = false;
    // The count advances after a failure too: waiters this write covered then answer false rather
    // than each trying again. These fields must be set before the signal, since woken waiters read
    // them.
    m_writtenCount = covered;
    m_lastWriteOk = error.isEmpty();
    if (!m_lastWriteOk)
        debugLog(QStringLiteral("Error saving preferences to disk: ") + error);
    Q_EMIT writeFinished();
    co_return m_lastWriteOk;
}
