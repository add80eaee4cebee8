#pragma once

#include "models/user_profile.h"
#include "models/vorez_session.h"

#include <chrono>
#include <memory>
#include <optional>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QStringList>

class CloudDocumentStore;

// A copy of the user's profile, totals and completed sessions in the cloud document store. Only
// the phone form has a store; in the desktop form every write fails at once with its log line.
class FirestoreService final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FirestoreService)

public:
    static FirestoreService &instance();
    // Test hook: forget the instance; the next use makes the form's own store again.
    static void resetForTests();
    // Test hook: a fresh instance over this store and with this scale of time limits.
    static void resetForTests(std::unique_ptr<CloudDocumentStore> store, std::chrono::milliseconds shortLimit);
    ~FirestoreService() override;

    QCoro::Task<UserProfile> syncUserOnAuth(QString authProvider, std::optional<QString> avatarUrl,
        std::optional<QString> email, std::optional<QString> name, std::optional<QString> phoneNumber, QString uid);
    QCoro::Task<void> updateOnboarding(QString age, QStringList improvements, QString name, QString uid);
    QCoro::Task<void> updateUserStats(int streakDays, int totalVorezMin, int totalXp, QString uid);
    QCoro::Task<void> recordVorezSession(QString uid, VorezSession session);
    // Fails into the caller.
    QCoro::Task<void> deleteUserData(QString uid);

private:
    FirestoreService(std::unique_ptr<CloudDocumentStore> store, std::chrono::milliseconds shortLimit);
    static QString usersRef() { return QStringLiteral("users"); }
    QCoro::Task<void> writeWithin(QString path, Json data, bool merge, std::chrono::milliseconds limit);

    std::unique_ptr<CloudDocumentStore> m_store;
    std::chrono::milliseconds m_shortLimit; // 4 s; the others are twice as long
};
