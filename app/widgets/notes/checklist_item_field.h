#pragma once

#include <QPlainTextEdit>

// The text of one checklist item: grows with its text, hands Enter and pasted text to its owner.
class ChecklistItemField final : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit ChecklistItemField(QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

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
