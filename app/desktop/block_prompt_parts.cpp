/*
 * Makes the small widgets that the prompt views stack in their columns. They are returned without
 * a parent, so the caller owns them until a layout takes them in.
 */
#include "desktop/block_prompt_parts.h"

#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/app_icon.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text_label.h"

#include <QHBoxLayout>

using namespace Qt::StringLiterals;

QWidget *BlockPromptParts::icon(const QString &package)
{
    // The holder spans the column while the icon keeps its own size in the middle.
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(
        new AppIcon(
            {.package = package, .emoji = u"💻"_s, .fallbackIcon = MaterialIcons::apps, .size = 72, .radius = 18}),
        0, Qt::AlignHCenter);
    return holder;
}

QLabel *BlockPromptParts::title(const QString &text)
{
    auto *label = new DeskTextLabel(text, Fonts::text(28, 800, -0.5), &Desk::text);
    label->setObjectName(u"prompt_title"_s);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    // Gives assistive tools the heading role that the large font conveys by sight.
    label->setAccessibleDescription(u"heading"_s);
    return label;
}

QLabel *BlockPromptParts::caption(const QString &text, double size)
{
    auto *label = new DeskTextLabel(text, Fonts::text(size), &Desk::mutedText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    // The margins belong to the label, so two captions in a row stand 12 pixels apart without a
    // gap between them.
    label->setContentsMargins(0, 6, 0, 6);
    return label;
}

QWidget *BlockPromptParts::gap(int height)
{
    auto *spacer = new QWidget;
    spacer->setFixedHeight(height);
    return spacer;
}
