#pragma once

#include "models/notes/note_session_link.h"

#include <QWidget>

// The pill that says which vorez session a note was written in. It has no action.
class SessionLinkChip final : public QWidget
{
    Q_OBJECT

public:
    explicit SessionLinkChip(const NoteSessionLink &link, QWidget *parent = nullptr);

    // "From your 25-min session · Mar 3".
    static QString label(const NoteSessionLink &link);
    QString text() const { return m_label; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
};
