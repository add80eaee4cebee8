#pragma once

#include <optional>
#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

// The row inside the desk buttons and chips: an optional icon, the label, and an optional key cap,
// centred in the button. A label too long for its room breaks between words onto as many as
// `maxLines` lines of even length; what still does not fit is cut with an ellipsis.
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
    int maxLines = 1;

    double naturalWidth() const;
    // The label's lines as drawn in a row `width` wide, an ellipsis ending a line cut short.
    QStringList lines(double width) const;
    // The height the lines take in a row `width` wide.
    double textHeight(double width) const;
    void paint(QPainter &painter, const QRectF &room, const QColor &color) const;
};
