/*
 * Centres the content at its preferred size, capped to the layer less its margin: a layer 400 wide
 * leaves at most 320.
 */
#include "dialog_layer.h"

namespace {
constexpr int dialogMargin = 40;
}

DialogLayer::DialogLayer(QWidget *content, QWidget *parent)
    : ModalLayer(content, parent)
{
    setObjectName(QStringLiteral("dialog_layer"));
}

QRect DialogLayer::contentGeometry() const
{
    const QRect room = rect().adjusted(dialogMargin, dialogMargin, -dialogMargin, -dialogMargin);
    const QSize hint = content()->sizeHint().expandedTo(content()->minimumSizeHint());
    const int width = qMin(hint.width(), room.width());
    // Height follows the width already capped, since wrapped content grows taller when narrowed.
    const int height
        = qMin(content()->hasHeightForWidth() ? content()->heightForWidth(width) : hint.height(), room.height());
    QRect placed(0, 0, qMax(0, width), qMax(0, height));
    placed.moveCenter(rect().center());
    return placed;
}
