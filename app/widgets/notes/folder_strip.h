#pragma once

#include "models/notes/note_folder.h"

#include <functional>
#include <QAbstractButton>
#include <QHash>
#include <QList>
#include <QScrollArea>

class NotesService;
class QHBoxLayout;

// One tile of a folder strip: an accent-tinted icon box beside a title and an optional subtitle.
class FolderStripTile : public QAbstractButton
{
    Q_OBJECT

public:
    explicit FolderStripTile(bool isNewTile, QWidget *parent = nullptr);

    // The icon is a Material glyph or ligature name.
    void setContent(const QString &icon, const QColor &accent, const QString &title, const QString &subtitle);
    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    // The title's lines as drawn at the tile's width.
    QStringList titleLines() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static QFont titleFont();
    static qreal textLeft();

    bool m_isNewTile;
    QString m_icon;
    QColor m_accent;
    QString m_title;
    QString m_subtitle;
};

// A folder with its name and item count ("folder-tile-<id>").
class FolderTile final : public FolderStripTile
{
    Q_OBJECT

public:
    explicit FolderTile(QWidget *parent = nullptr);
    void setFolder(const NoteFolder &folder, int itemCount);
};

// The last tile, which makes a folder.
class NewFolderTile final : public FolderStripTile
{
    Q_OBJECT

public:
    explicit NewFolderTile(const QString &label, QWidget *parent = nullptr);
};

// The sideways-scrolling row of folder tiles ending with the new-folder tile; refreshed in place.
class FolderStrip final : public QScrollArea
{
    Q_OBJECT

public:
    FolderStrip(NotesService &notes, const QString &newLabel, QWidget *parent = nullptr);

    // What the screens leave between the strip and the entries under it.
    static constexpr int gapBelow = 4;

    void setFolders(const QList<NoteFolder> &folders);

Q_SIGNALS:
    void openRequested(const QString &folderId);
    void newRequested();

private:
    NotesService &m_notes;
    QHBoxLayout *m_row;
    NewFolderTile *m_newTile;
    QHash<QString, FolderTile *> m_tiles;
};
