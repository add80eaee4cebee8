/*
 * Builds what the setup pages have in common: a title row with a back button and an optional
 * trailing widget, the background fill, and the label that the row also uses for its title.
 */
#include "screens/session_setup/setup_parts.h"

#include "navigation/navigator.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/glyph_button.h"

#include <QHBoxLayout>
#include <QPainter>

using namespace Qt::StringLiterals;

QWidget *setupAppBar(const QString &title, QWidget *action)
{
    auto *bar = new QWidget;
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 8, 16, 8);
    row->setSpacing(8);
    // The navigator is looked up on each click, because the bar has no parent yet while it is
    // built here.
    auto *back = new GlyphButton(MaterialIcons::arrowBack, u"Back"_s, [bar] {
        if (Navigator *navigator = Navigator::of(bar))
            navigator->pop();
    });
    back->setObjectName(u"setup_back"_s);
    row->addWidget(back);
    auto *label = setupLabel(title, 18, 800, &Desk::text);
    label->setObjectName(u"setup_title"_s);
    row->addWidget(label, 1);
    if (action)
        row->addWidget(action);
    return bar;
}

void paintSetupBackground(QWidget *page)
{
    // The temporary painter needs the page's paint event to be running, and it ends with this
    // statement, so the page can open its own painter afterwards.
    QPainter(page).fillRect(page->rect(), Desk::pageBackground());
}

QLabel *setupLabel(const QString &text, double size, int weight, std::function<QColor()> color, bool wrap)
{
    auto *label = new DeskTextLabel(text, Fonts::text(size, weight), std::move(color));
    // Without this, Qt would guess the format and could read markup in the text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    return label;
}
