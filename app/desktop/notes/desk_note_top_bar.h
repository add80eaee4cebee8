#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class NoteFolderChip;
class QLabel;
class QToolButton;
struct NoteFolder;

// The note editor's top bar: the folder chip and the "Archived" pill at the left, the note's
// actions and "More options" at the right. On a pane too narrow for them all, the actions that do
// not fit beside the chip's whole label leave the bar, the last first, and the "More options" menu
// offers them; "More options" itself always shows. A bar too narrow for the whole chip beside
// "More options" gives the chip a row of its own under the actions; only a pane too narrow even
// for that shortens the chip's label.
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
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void place();
    // The chip and the pill side by side.
    int leftGroupWidth() const;
    // Whether the whole chip takes a row of its own at this width.
    bool chipRowAt(int width) const;

    NoteFolderChip *m_chip;
    QLabel *m_pill;
    QList<QToolButton *> m_actions;
    QToolButton *m_more;
    bool m_archived = false;
    bool m_actionsShown = true;
    int m_fitting = 0; // how many of the actions show
};
