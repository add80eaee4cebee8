#pragma once

#include "json.h"

#include <optional>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QThreadPool>

// The key-value store for strings and string lists, kept as one JSON file in the data folder.
// Reads answer from memory; a change lands in memory at once, then the whole file is rewritten.
class SettingsStore final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SettingsStore)

public:
    static inline const QString fileName = QStringLiteral("app_preferences.json");

    // Loads the file on first use.
    static SettingsStore &instance();
    // Test hook: forget the instance (after its writes are awaited); the next use loads again.
    static void resetForTests();

    std::optional<QString> getString(const QString &key) const;
    std::optional<QStringList> getStringList(const QString &key) const;
    bool contains(const QString &key) const;
    QStringList keys() const;

    // Each answers false when the file could not be written; memory keeps the change.
    QCoro::Task<bool> setString(const QString &key, const QString &value);
    QCoro::Task<bool> setStringList(const QString &key, const QStringList &value);
    QCoro::Task<bool> remove(const QString &key);
    QCoro::Task<bool> clear();

    QString filePath() const { return m_path; }
    // True while a change is still being written.
    bool isWriting() const { return m_pendingWrites > 0; }

Q_SIGNALS:
    void writeFinished();

private:
    explicit SettingsStore(const QString &path);
    void load();
    void flushNow();
    QCoro::Task<bool> persist();
    QCoro::Task<bool> writeAfter(quint64 change);

    QString m_path;
    Json m_values = Json::object(); // member name -> string or array of strings
    QThreadPool m_writer; // one thread: writes land in the order they started
    quint64 m_changeCount = 0;
    quint64 m_writtenCount = 0;
    int m_pendingWrites = 0;
    bool m_writing = false;
    bool m_lastWriteOk = true;
};
