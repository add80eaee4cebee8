#pragma once

#include "modal_layer.h"

// A dialog: the content at its preferred size, centred, kept inside a margin of the layer.
class DialogLayer final : public ModalLayer
{
    Q_OBJECT

public:
    DialogLayer(QWidget *content, QWidget *parent);

protected:
    QRect contentGeometry() const override;
};
