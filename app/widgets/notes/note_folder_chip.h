#pragma once

#include <QAbstractButton>
#include <QList>

struct NoteFolder;

// The button that names a note's folder in both note editors: the deepest folder's icon in its
// accent, or a grey open folder when the note has none, then the folder path. It asks for room for
// its whole label; a long path given less is shortened in the middle with "…", down to about a dozen
// letters, while a short one ("No folder") always shows whole.
class NoteFolderChip final : public QAbstractButton
{
    Q_OBJECT

public:
    using AccentOf = QColor (*)(const NoteFolder &folder);

    NoteFolderChip(const QFont &font, int iconSize, QWidget *parent = nullptr);

    // The folder names joined with " / ", or "No folder".
    static QString pathLabel(const QList<NoteFolder> &path);

    // `suffix` follows the path in the label and is never shortened away.
    void setPath(const QList<NoteFolder> &path, AccentOf accentOf, const QString &suffix = {});
    QString label() const { return m_label; }
    // The label as drawn at the current width.
    QString shownLabel() const;
    // The icon's ligature name and colour.
    QString icon() const { return m_icon; }
    QColor iconColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int frameWidth() const;
    QRect textRect() const;

    int m_iconSize;
    QString m_label;
    QString m_suffix;
    QString m_icon;
    QColor m_accent; // invalid: the theme's grey
};
