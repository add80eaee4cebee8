#pragma once

#include "json.h"
#include "models/essential_app.h"

#include <optional>
#include <QList>
#include <QSet>
#include <QString>

// The phone's essential apps as its native blocking service reports them. Default-constructed it
// is the empty value: the state object's start value and the client's neutral answer.
struct EssentialApps
{
    std::optional<EssentialApp> phone;
    std::optional<EssentialApp> camera;
    QList<EssentialApp> payments; // in the native order
    QSet<QString> packages; // the listed ones plus those of phone, camera and payments

    // Total: anything but an object reads as the empty value.
    static EssentialApps fromMap(const Json &map);

    bool sameAs(const EssentialApps &other) const;
};
