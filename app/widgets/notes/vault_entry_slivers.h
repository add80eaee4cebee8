#pragma once

#include "models/notes/notes_settings.h"
#include "models/notes/vault_entry.h"

#include <memory>
#include <QAbstractScrollArea>
#include <QList>
#include <QSet>

class ClockTimer;
class FileThumbnails;
class FileTile;
class NoteCard;
class NotesService;
class QPainter;

// The title above a section of entries ("PINNED"), in capitals and grey.
class NotesSectionHeader final
{
public:
    NotesSectionHeader() = delete;

    static constexpr qreal height = 16 + 11 * 1.25 + 8;
    static void paint(QPainter &painter, const QRectF &row, const QString &title);
};

// One scrolling column: a leading part (banners, search, chips, folders) and then the notes and
// files as a grid or a list, pinned ones first under "Pinned" and "Others". Cells have fixed
// heights, so only the visible ones are ever drawn; each draws as a NoteCard or a FileTile. The
// left button held down (LongPress::holdMs) and a right click are long presses. Pictures of image files decode on a
// worker thread; a cell shows its kind's icon until its picture is ready.
class VaultEntrySlivers final : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit VaultEntrySlivers(NotesService &notes, QWidget *parent = nullptr);
    ~VaultEntrySlivers() override;

    // Both scroll with the entries; the empty state fills the rest of the column when there are none.
    void setLeading(QWidget *leading);
    void setEmptyState(QWidget *emptyState);
    void setEntries(const QList<VaultEntry> &entries, NotesViewMode mode, const QSet<QString> &selected,
        bool showFolder = true, bool splitPinned = true);

    const QList<VaultEntry> &entries() const { return m_entries; }
    QStringList sectionTitles() const;
    // Where the entry's cell is on the viewport now; null when it is not in the list.
    QRect entryRect(const QString &id) const;
    // The ids of the cells the last paint drew.
    const QStringList &paintedIds() const { return m_painted; }

Q_SIGNALS:
    void entryTapped(const VaultEntry &entry);
    void entryLongPressed(const VaultEntry &entry);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct Cell
    {
        QRectF rect; // in content coordinates
        int entry = -1; // else a section header
        QString header;
    };

    void relayout();
    void placeSections(const QList<int> &indexes, qreal &y, qreal width);
    void placeChildren();
    int cellAt(const QPoint &viewportPos) const;
    std::optional<QString> folderNameOf(const VaultEntry &entry) const;
    void holdEnded();

    NotesService &m_notes;
    QWidget *m_leading = nullptr;
    QWidget *m_emptyState = nullptr;
    QList<VaultEntry> m_entries;
    NotesViewMode m_mode = NotesViewMode::grid;
    QSet<QString> m_selected;
    bool m_showFolder = true;
    bool m_splitPinned = true;
    QList<Cell> m_cells;
    qreal m_leadingHeight = 0;
    qreal m_contentHeight = 0;
    QStringList m_painted;
    FileThumbnails *m_thumbnails;
    std::unique_ptr<NoteCard> m_noteStamp[2];
    std::unique_ptr<FileTile> m_fileStamp[2];
    // The left press being held: where it went down and on which entry.
    ClockTimer *m_hold;
    QPoint m_pressAt;
    QString m_pressedId;
    bool m_held = false; // the press became a long press, so its release is no tap
};
