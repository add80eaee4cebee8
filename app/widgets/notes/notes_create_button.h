#pragma once

#include <QAbstractButton>

// The round floating "Create" button of the phone notes screens; keeps itself at the bottom
// right of its parent.
class NotesCreateButton final : public QAbstractButton
{
    Q_OBJECT

public:
    explicit NotesCreateButton(QWidget *parent);

    QSize sizeHint() const override { return {56, 56}; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void place();
};
