#pragma once

#include "change_notifier.h"

#include <functional>
#include <optional>
#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QTimer>

// Program icons as PNG bytes for the views. Requests are gathered for 40 ms and fetched in slices
// of 40; answers are kept for the life of the process, and a program answered without an icon is
// never asked for again. Listeners are notified after each slice.
class AppIconService final : public ChangeNotifier
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppIconService)

public:
    // The blocking channel client's icon call: program ids to the PNG bytes of those that have one.
    using IconSource = std::function<QCoro::Task<QMap<QString, QByteArray>>(QStringList programs)>;
    static constexpr int gatherMs = 40;
    static constexpr qsizetype sliceSize = 40;

    static AppIconService &instance();
    static void resetForTests();

    // Wired by the state object to the blocking channel client.
    void setIconSource(IconSource source);

    void request(const QString &program);
    void prefetch(const QStringList &programs);
    bool isResolved(const QString &program) const;
    std::optional<QByteArray> iconFor(const QString &program) const;

private:
    AppIconService();

    QCoro::Task<void> flush();

    IconSource m_source;
    QHash<QString, QByteArray> m_icons;
    QSet<QString> m_misses;
    QStringList m_pending; // insertion order, no repeats
    QTimer *m_flushTimer = nullptr;
};
