/*
 * Builds the top bar of a notes page and closes such a page by removing its route.
 */
#include "widgets/notes/notes_page_bar.h"

#include "navigation/navigator.h"
#include "navigation/route.h"
#include "ui/fonts.h"
#include "widgets/auth/auth_back_button.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text_label.h"

#include <QHBoxLayout>

// The back button keeps a plain pointer to the page, which holds because the bar is the page's
// child and is destroyed with it.
QWidget *notesPageBar(QWidget *page, const QString &keyPrefix, const QString &title, QWidget *trailing)
{
    auto *bar = new QWidget(page);
    bar->setFixedHeight(56);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 8, 0);
    auto *back = new AuthBackButton([page] { closeNotesPage(page); }, bar);
    back->setObjectName(keyPrefix + QStringLiteral("_back"));
    back->setAccessibleName(QStringLiteral("Back"));
    row->addWidget(back);
    auto *heading = new DeskTextLabel(title, Fonts::text(18, 800), &Desk::text, bar);
    heading->setObjectName(keyPrefix + QStringLiteral("_title"));
    // The heading takes the spare width and pushes the trailing widget to the right edge.
    row->addWidget(heading, 1);
    if (trailing)
        row->addWidget(trailing);
    return bar;
}

void closeNotesPage(QWidget *page)
{
    Navigator *navigator = Navigator::of(page);
    // Removes the page's own route, not whichever is on top. Without a navigator or a route
    // nothing happens.
    if (Route *route = navigator ? navigator->routeOf(page) : nullptr)
        navigator->removeRoute(route);
}
