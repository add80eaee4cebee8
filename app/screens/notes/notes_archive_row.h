#pragma once

#include <optional>
#include <QWidget>

class NoteCard;
struct Note;

// One archived note: its card, with the unarchive and trash buttons stacked at its right.
class NotesArchiveRow final : public QWidget
{
    Q_OBJECT

public:
    explicit NotesArchiveRow(QWidget *parent = nullptr);

    void setNote(const Note &note, const std::optional<QString> &folderName);
    NoteCard *card() const { return m_card; }

Q_SIGNALS:
    void openRequested();
    void unarchiveRequested();
    void trashRequested();

private:
    NoteCard *m_card;
};
