/*
 * Keeps ampersands literal in button texts, either by doubling them or by clearing the derived
 * shortcut.
 */
#include "widgets/button_text.h"

#include <QAbstractButton>

QString literalButtonText(const QString &text)
{
    QString doubled = text;
    return doubled.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

void setLiteralText(QAbstractButton *button, const QString &text)
{
    button->setText(text);
    // Must follow setText, which derives the shortcut anew.
    button->setShortcut(QKeySequence());
}
