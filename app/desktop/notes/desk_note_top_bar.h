#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class NoteFolderChip;
class QLabel;
class QToolButton;
struct NoteFolder;

// The note editor's top bar: the folder chip and the "Archived" pill at the left, the note's
// actions and "More options" at the right. On a pane too narrow for them all, the chip's label is
// shortened first, down to the chip's least width; then the actions that do not fit leave the bar, the
// last first, and the "More options" menu offers them. "More options" itself always shows.
class DeskNoteTopBar final : public QWidget
{
    Q_OBJECT

public:
    // `actions` in the order they show; they are given to the bar, as are the chip, pill and more.
    DeskNoteTopBar(NoteFolderChip *folderChip, QLabel *archivedPill, const QList<QToolButton *> &actions,
        QToolButton *more, QWidget *parent = nullptr);

    // The note's folder path; a chevron follows it while the chip can be clicked.
    void setFolder(const QList<NoteFolder> &path, bool chevron);
    void setArchived(bool archived);
    // A trashed note shows no actions: only the chip and the pill.
    void setActionsShown(bool shown);
    // The actions that did not fit, in their order.
    QList<QToolButton *> overflow() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void place();

    NoteFolderChip *m_chip;
    QLabel *m_pill;
    QList<QToolButton *> m_actions;
    QToolButton *m_more;
    bool m_archived = false;
    bool m_actionsShown = true;
    int m_fitting = 0; // how many of the actions show
};
