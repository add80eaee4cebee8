#pragma once

#include <QWidget>

class ChecklistItemField;
class QCheckBox;
class QToolButton;
struct ChecklistItem;

// One checklist item: a check box, its text and, while the text has the focus, a delete button.
class ChecklistRow final : public QWidget
{
    Q_OBJECT

public:
    explicit ChecklistRow(const QString &id, QWidget *parent = nullptr);

    QString id() const { return m_id; }
    ChecklistItemField *field() const { return m_field; }
    QCheckBox *checkBox() const { return m_check; }
    QWidget *dragHandle() const { return m_handle; }
    // Sets what differs, so the text being typed keeps its caret.
    void display(const ChecklistItem &item, bool readOnly);

Q_SIGNALS:
    void textEdited(const QString &text);
    void enterPressed();
    void pasted(const QString &text);
    void checkToggled(bool checked);
    void deleteRequested();

private:
    QString m_id;
    QWidget *m_handle;
    QCheckBox *m_check;
    ChecklistItemField *m_field;
    QToolButton *m_delete;
    bool m_readOnly = false;
    bool m_loading = false;
};
