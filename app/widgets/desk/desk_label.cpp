/*
 * Lays out a muted caption that takes the spare width, so that a trailing control lands at the
 * right end, with 10 pixels free below.
 */
#include "desk_label.h"

#include "desk.h"
#include "desk_text_label.h"
#include "ui/fonts.h"

#include <QHBoxLayout>

DeskLabel::DeskLabel(const QString &text, QWidget *trailing, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 10);
    layout->setSpacing(0);
    layout->addWidget(new DeskTextLabel(text, Fonts::text(13, 600), &Desk::mutedText, this), 1);
    if (trailing)
        layout->addWidget(trailing);
}
