/*
 * Builds a page with a title bar over a scrolling list of activity rows. The rows are made once,
 * in the constructor, from the feed passed in or else from the controller's session history, and
 * they do not follow later changes. Feed entries and session records are first turned into the
 * same row structure, so one view shows both.
 */
#include "screens/progress/activity_history_screen.h"

#include "navigation/navigator.h"
#include "screens/progress/activity_row_view.h"
#include "state/vorez_controller.h"
#include "ui/fonts.h"
#include "widgets/auth/auth_back_button.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

ActivityHistoryScreen::ActivityHistoryScreen(VorezController &controller, QList<Json> feed, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("activity_history_screen"));
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    auto *bar = new QWidget;
    bar->setFixedHeight(56);
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(8, 0, 8, 0);
    auto *back = new AuthBackButton([this] {
        // The navigator is looked up at the click, not at construction, when this screen may not
        // be placed in one yet. Without a navigator or a route the click does nothing.
        Navigator *navigator = Navigator::of(this);
        if (Route *route = navigator ? navigator->routeOf(this) : nullptr)
            navigator->removeRoute(route);
    });
    back->setObjectName(QStringLiteral("activity_history_back"));
    barRow->addWidget(back);
    auto *title = new DeskTextLabel(QStringLiteral("All activity"), Fonts::text(18, 800), &Desk::text);
    title->setAlignment(Qt::AlignCenter);
    barRow->addWidget(title, 1);
    // The free 40 at the right end offsets the back button on the left, so the title is centred
    // nearer the middle of the bar.
    barRow->addSpacing(40);
    page->addWidget(bar);

    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(16, 8, 16, 24);
    rows->setSpacing(10);
    const QList<SessionRecord> &history = controller.stats().sessionHistory;
    // The two sources are not mixed: one feed entry is enough to leave the local records out.
    if (!feed.isEmpty()) {
        for (const Json &entry : feed)
            rows->addWidget(new ActivityRowView(feedEntryRow(entry)));
    } else if (!history.isEmpty()) {
        for (const SessionRecord &record : history)
            rows->addWidget(new ActivityRowView(sessionRecordRow(record)));
    } else {
        auto *empty
            = new DeskTextLabel(QStringLiteral("Nothing logged yet. Vorez sessions and games will show up here."),
                Fonts::text(14), &Desk::mutedText);
        empty->setObjectName(QStringLiteral("activity_history_empty"));
        empty->setWordWrap(true);
        empty->setAlignment(Qt::AlignCenter);
        empty->setContentsMargins(32, 32, 32, 32);
        rows->addWidget(empty);
    }
    // Takes up the spare height, so a few rows stay together at the top instead of spreading over
    // the page.
    rows->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(list);
    // This has to follow setWidget, which turns the background fill on for the widget it is given;
    // the fill would cover the page background painted below.
    list->setAutoFillBackground(false);
    page->addWidget(scroll, 1);
}

void ActivityHistoryScreen::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Desk::pageBackground());
}
