#pragma once

#include "widgets/notes/fitted_text_field.h"

// A note's body that grows with its text instead of scrolling, so the column around it scrolls
// the title, the body and what follows as one; the wheel goes to the column.
class NoteBodyField final : public FittedTextField
{
    Q_OBJECT

public:
    explicit NoteBodyField(int minimumLines, QWidget *parent = nullptr);

protected:
    void wheelEvent(QWheelEvent *event) override;
};
