#pragma once

#include "modal_layer.h"

// A menu: the content at its preferred size under an anchor rectangle (above it when it does not
// fit below and there is more room above), kept inside a margin of the layer. The page beneath is not dimmed; a press
// anywhere outside the content still asks for dismissal.
class MenuLayer final : public ModalLayer
{
    Q_OBJECT

public:
    MenuLayer(QWidget *content, QRect anchor, QWidget *parent);

protected:
    QRect contentGeometry() const override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRect m_anchor;
};
