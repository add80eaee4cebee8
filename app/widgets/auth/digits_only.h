#pragma once

#include <QString>

class QLineEdit;

// Digits of the text, at most maxLength of them: what a typed or pasted entry keeps.
QString digitsOnly(const QString &text, int maxLength);
// Keeps the field to digitsOnly as its text changes. Connect it before any other reader of the
// field's changes, so they see the kept digits; a validator would refuse a whole paste instead.
void keepDigitsOnly(QLineEdit *field, int maxLength);
