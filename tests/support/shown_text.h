#pragma once

#include <QString>

class QWidget;

// The text a label, button or game chip under the root shows; a marker naming the key when it is
// missing or shows no text, so a failed comparison says which.
QString shownText(const QWidget *root, const QString &key);
