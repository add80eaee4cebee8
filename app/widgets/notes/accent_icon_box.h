#pragma once

#include <functional>
#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>

class QPainter;

// The icon box folders and their tiles and rows share: a 36-square with corner radius 10, filled
// with the accent at 15 %, holding the icon (20) in the accent. The icon is a glyph or a ligature
// name of the icon font.
void paintAccentIconBox(QPainter &painter, const QRectF &box, const QString &icon, const QColor &accent);

// The same box as a widget of its own, for rows laid out from widgets. The accent is asked again
// at each paint, so a box whose accent differs by theme follows a theme change.
class AccentIconBox final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int side = 36;

    AccentIconBox(const QString &icon, std::function<QColor()> accent, QWidget *parent = nullptr);

    QString icon() const { return m_icon; }
    QColor accent() const { return m_accent(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_icon;
    std::function<QColor()> m_accent;
};
