/*
 * Reduces text to its ASCII digits and holds a line edit to that by rewriting it after a change.
 */
#include "digits_only.h"

#include <QLineEdit>
#include <QSignalBlocker>

QString digitsOnly(const QString &text, int maxLength)
{
    QString digits;
    for (const QChar c : text) {
        if (digits.size() >= maxLength)
            break;
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    return digits;
}

void keepDigitsOnly(QLineEdit *field, int maxLength)
{
    QObject::connect(field, &QLineEdit::textChanged, field, [field, maxLength](const QString &text) {
        const QString kept = digitsOnly(text, maxLength);
        if (kept != text) {
            // Keeps setText from emitting textChanged again, which would run this handler a second
            // time.
            const QSignalBlocker quiet(field);
            field->setText(kept);
        }
    });
}
