#pragma once

#include <optional>
#include <QAbstractButton>
#include <QList>
#include <QRgb>
#include <QString>
#include <QWidget>

class ElidedLine;
class QHBoxLayout;
class TextActionButton;

// Pieces of the session start card.

// A rounded box with a dashed outline, 1.5 wide: dashes 5 long with gaps of 4.
class DashedBox final : public QWidget
{
    Q_OBJECT

public:
    explicit DashedBox(QWidget *parent = nullptr);

    // The pen's dash pattern counts pen widths, so the pixel lengths are divided by the width.
    static QPen outlinePen(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// One small tile of an inset row: an app's icon, or a coloured square with a white glyph or a
// short text.
struct StartTile
{
    QString package; // an app's icon when not empty
    QString emoji;
    char16_t glyph = 0;
    QRgb color = 0;
    QString text;

    bool operator==(const StartTile &) const = default;
};

// A rounded box with a strip of overlapping tiles, a title over a subtitle and a text button.
class StartInsetRow final : public QWidget
{
    Q_OBJECT

public:
    StartInsetRow(const QString &buttonLabel, const QString &buttonKey, QWidget *parent = nullptr);

    // The strip is made again only when the tiles change.
    void setTiles(const QList<StartTile> &tiles);
    void setTexts(const QString &title, const QString &subtitle);
    const QList<StartTile> &tiles() const { return m_tiles; }
    QString title() const;
    QString subtitle() const;
    QWidget *strip() const { return m_strip; }
    TextActionButton *button() const { return m_button; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<StartTile> m_tiles;
    QWidget *m_strip;
    ElidedLine *m_title;
    ElidedLine *m_subtitle;
    TextActionButton *m_button;
};

// A length chip: a pill, selected with a tinted fill, an accent outline and a bold label; the
// label shrinks to fit instead of being cut. An optional pencil glyph goes before the text.
class StartLengthChip final : public QAbstractButton
{
    Q_OBJECT

public:
    explicit StartLengthChip(QWidget *parent = nullptr);

    void setChip(const QString &label, bool selected, bool pencil);
    bool isSelected() const { return isChecked(); }
    bool hasPencil() const { return m_pencil; }

    QSize sizeHint() const override;

protected:
    void nextCheckState() override { }
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_pencil = false;
};
