#pragma once

#include <functional>
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QWidget>

// A colour asked again at each change of theme (gameTextColor, gameMutedColor, an accent's ink).
using GameInk = std::function<QColor()>;

// Plain text in a fixed colour, or in one that follows the theme: every text of the brain-training
// views that is not an input.
QLabel *gameLabel(const QString &text, const QFont &font, const QColor &color, QWidget *parent = nullptr);
QLabel *gameLabel(const QString &text, const QFont &font, GameInk color, QWidget *parent = nullptr);
void setGameLabelColor(QLabel *label, const QColor &color);
void setGameLabelColor(QLabel *label, GameInk color);
// A game label found by its key; long texts wrap when `wrap` is set.
QLabel *keyedGameLabel(const QString &key, const QFont &font, const QColor &color, bool wrap = false);
QLabel *keyedGameLabel(const QString &key, const QFont &font, GameInk color, bool wrap = false);

// An accent for text, readable on the page of the theme in force (AppColors::ink).
GameInk accentInk(const QColor &accent);

// The main text colour of the brain-training views.
QColor gameTextColor();
// Their secondary text colour: captions, counts and hints.
QColor gameMutedColor();

// A row of stars, the first `filled` gold and the others in the empty colour.
class StarRow final : public QWidget
{
    Q_OBJECT

public:
    StarRow(int count, double size, QWidget *parent = nullptr);

    int filled() const { return m_filled; }
    int count() const { return m_count; }
    void setFilled(int filled);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_count;
    double m_size;
    int m_filled = 0;
};

// A rounded chip: an optional icon and a text in one colour, on a tint of it; in the light theme
// the text and icon take the colour's ink (AppColors::ink), so a pale accent still reads.
class GameChip final : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text)

public:
    GameChip(const QString &text, QColor color, char16_t icon = 0, double fontSize = 11, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    QColor color() const { return m_color; }
    char16_t icon() const { return m_icon; }
    void set(const QString &text, QColor color, char16_t icon = 0);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QColor m_color;
    char16_t m_icon;
    double m_fontSize;
};

inline constexpr QRgb gameGold = 0xFFFBBF24;
