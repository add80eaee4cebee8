#pragma once

#include "json.h"

#include <optional>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The signed-in user as the back end describes it. Reading is total.
struct UserProfile
{
    QString id;
    QString email;
    std::optional<QString> phoneNumber;
    QString name = QStringLiteral("User");
    std::optional<QString> avatarUrl;
    int streakDays = 1;
    int totalVorezMin = 0;
    int totalXp = 100;
    int xpSpent = 0;
    std::optional<QString> age;
    QStringList improvements;
    bool isOnboarded = false;
    std::optional<QDateTime> createdAt; // local

    static UserProfile fromJson(const Json &object);
    Json toJson() const;
};
