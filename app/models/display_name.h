#pragma once

#include <QString>

// The name the app gives a user who has not chosen one.
QString defaultDisplayName();
