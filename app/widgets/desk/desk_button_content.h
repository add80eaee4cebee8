#pragma once

#include <optional>
#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// The row inside the desk buttons and chips: an optional icon, the label cut with an ellipsis
// when too long, and an optional key cap, centred in the button.
struct DeskButtonContent
{
    std::optional<char16_t> icon;
    double iconSize = 0;
    double iconGap = 0;
    QString label;
    QFont font;
    bool tabular = false;
    std::optional<QString> keyHint; // shown when set
    double keyGap = 0;
    bool keyOnAccent = false;

    double naturalWidth() const;
    void paint(QPainter &painter, const QRectF &room, const QColor &color) const;
};
