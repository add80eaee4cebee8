#pragma once

#include <optional>
#include <QList>
#include <QString>

// One row of the fixed country table of the phone-number sign-in.
struct Country
{
    QString name;
    QString isoCode; // ISO 3166-1 alpha-2, upper case
    QString dialCode; // "+" and the calling code

    bool operator==(const Country &) const = default;

    // The table in its fixed (alphabetical) order.
    static const QList<Country> &all();
    // The whole table for a blank query, else the matching rows in table order.
    static QList<Country> search(const QString &query);
    // The row with that code (any case), India when there is none.
    static Country byIso(const std::optional<QString> &code);
    // The row of the platform locale's region, India when it has none in the table.
    static Country fromDeviceLocale();
    // As fromDeviceLocale for a given region code; withdrawn codes map to their successors.
    static Country fromRegion(const QString &region);

    // The flag emoji: each letter of the ISO code as its regional indicator symbol.
    QString flag() const;
    QString dialDigits() const;

private:
    static Country india();
};
