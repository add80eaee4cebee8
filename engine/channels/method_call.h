#pragma once

#include "encodable_value.h"

#include <QString>

// One call on a method channel: the method's name and its one argument value.
struct MethodCall
{
    QString method;
    EncodableValue arguments;

    bool operator==(const MethodCall &) const = default;
};
