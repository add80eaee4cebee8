/*
 * Ignores the wheel, so Qt offers each event to the parent widget next.
 */
#include "widgets/notes/note_body_field.h"

#include <QWheelEvent>

NoteBodyField::NoteBodyField(int minimumLines, QWidget *parent)
    : FittedTextField(minimumLines, parent)
{ }

void NoteBodyField::wheelEvent(QWheelEvent *event)
{
    event->ignore();
}
