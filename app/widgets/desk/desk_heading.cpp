/*
 * Builds a heading label that is given the Desk::text function itself, not a colour already picked
 * for one theme.
 */
#include "desk_heading.h"

#include "desk.h"
#include "desk_text_label.h"
#include "ui/fonts.h"

DeskTextLabel *makeDeskHeading(const QString &text, double size, QWidget *parent)
{
    auto *heading = new DeskTextLabel(text, Fonts::text(size, 700), &Desk::text, parent);
    heading->setObjectName(QStringLiteral("desk_heading"));
    heading->setAccessibleName(text);
    return heading;
}
