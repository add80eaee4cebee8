#pragma once

#include "models/notes/note.h"

#include <optional>
#include <QWidget>

class QPainter;

// Where a note came from, as the card marks it.
struct NoteOriginMark
{
    char16_t icon = 0;
    QString text;
};

// A note drawn as a card: colour, title, a preview fitted to the height given, and a footer with
// its folder and origin. One tap target; a right click is the long press. Set
// again in place when the note changes.
class NoteCard final : public QWidget
{
    Q_OBJECT

public:
    NoteCard(bool compact, QWidget *parent = nullptr);

    // The name a note is listed and announced under.
    static QString displayTitle(const Note &note);
    static std::optional<NoteOriginMark> originMark(const Note &note);

    void setNote(const Note &note, const std::optional<QString> &folderName);
    void setSelected(bool selected);
    const Note &note() const { return m_note; }
    bool isSelected() const { return m_selected; }

Q_SIGNALS:
    void tapped();
    void longPressed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void paintTitle(QPainter &painter, QRectF &area) const;
    void paintPreview(QPainter &painter, const QRectF &area) const;
    void paintFooter(QPainter &painter, const QRectF &area) const;

    bool m_compact;
    Note m_note;
    std::optional<QString> m_folderName;
    bool m_selected = false;
};

// The small marks note cards and file tiles share: the folder chip (returns its width) and the
// selection badge.
qreal paintNotesFolderChip(QPainter &painter, const QPointF &topLeft, const QString &name, qreal maxWidth);
void paintNotesSelectedBadge(QPainter &painter, const QPointF &topRight);
