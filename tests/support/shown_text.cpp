/*
 * Looks a widget up by object name and tries in turn the types whose text it can read.
 */
#include "shown_text.h"

#include "games/views/game_kit/game_kit_widgets.h"

#include <QAbstractButton>
#include <QLabel>

QString shownText(const QWidget *root, const QString &key)
{
    // Searches descendants at every depth, but not the root itself.
    auto *widget = root->findChild<QWidget *>(key);
    if (!widget)
        return QStringLiteral("<missing %1>").arg(key);
    if (auto *label = qobject_cast<QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<QAbstractButton *>(widget))
        return button->text();
    if (auto *chip = qobject_cast<GameChip *>(widget))
        return chip->text();
    return QStringLiteral("<no text %1>").arg(key);
}
