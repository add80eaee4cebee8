#pragma once

#include "widgets/notes/fitted_text_field.h"

// The text of one checklist item: as tall as its wrapped text, hands Enter and pasted text to its owner.
class ChecklistItemField final : public FittedTextField
{
    Q_OBJECT

public:
    explicit ChecklistItemField(QWidget *parent = nullptr);

Q_SIGNALS:
    void enterPressed();
    // The whole text the field would hold after the paste, line breaks included.
    void pasted(const QString &text);
    void focusChanged(bool focused);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
