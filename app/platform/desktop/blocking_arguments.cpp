/*
 * Turns loosely typed channel arguments into plain values, one key at a time. Only optNumber, and
 * number through it, throws on a value of the wrong kind; the other readers answer false, none or
 * an empty string.
 */
#include "platform/desktop/blocking_arguments.h"

#include "models/saturating.h"

#include <cmath>
#include <stdexcept>

namespace blocking_arguments {

std::optional<qint64> optNumber(const EncodableValue &arguments, QStringView key)
{
    const EncodableValue &value = arguments[key];
    if (value.isNull())
        return std::nullopt;
    // Whole numbers are tried first, so large ones do not pass through a double, which is exact
    // only up to 2^53.
    if (const std::optional<qint64> whole = value.asInt())
        return whole;
    const std::optional<double> number = value.asDouble();
    if (!number || !std::isfinite(*number))
        throw std::invalid_argument(QStringLiteral("\"%1\" is not a number").arg(key).toStdString());
    return saturating::truncated<qint64>(*number);
}

qint64 number(const EncodableValue &arguments, QStringView key, qint64 fallback)
{
    // The fallback covers a missing or null value only; a wrong kind still throws.
    return optNumber(arguments, key).value_or(fallback);
}

bool isTrue(const EncodableValue &arguments, QStringView key)
{
    return arguments[key].asBool() == true;
}

std::optional<QStringList> texts(const EncodableValue &arguments, QStringView key)
{
    const EncodableList *list = arguments[key].asList();
    if (!list)
        return std::nullopt;
    QStringList out;
    for (const EncodableValue &element : *list) {
        // Elements that are not text are skipped, so the result can be shorter than the list, or
        // empty.
        if (const std::optional<QString> text = element.asString())
            out.append(*text);
    }
    return out;
}

QString text(const EncodableValue &arguments, QStringView key)
{
    return arguments[key].asString().value_or(QString());
}

} // namespace blocking_arguments
