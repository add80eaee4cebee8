#pragma once

#include "json.h"

#include <QList>
#include <QString>

// One program (desktop form) or app (phone form) the user can choose to block.
struct AppInfo
{
    QString id; // on the desktop the program id, equal to packageName
    QString name;
    QString packageName; // what blocking, sessions, rules and gates use
    QString category;
    QString iconEmoji = QStringLiteral("📱");
    bool isSystemApp = false;
    bool isBlocked = false; // the user's choice, changed in place

    // Throws RecordFormatError when id, name, packageName or category is missing or not text.
    static AppInfo fromJson(const Json &object);
    Json toJson() const;

    // The list used before anything is installed or stored: the known programs' defaults on the
    // desktop, twelve phone apps in the phone form. A new list each call.
    static QList<AppInfo> defaultApps();
};
