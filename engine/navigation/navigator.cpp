/*
 * Keeps the stack of routes and the widgets that show them. Each push wraps the content in a layer
 * and a route, adds it to the list and calls restack, which settles visibility, stacking order and
 * focus. Each way of closing goes through endRoute, which takes the route off the list, finishes
 * its completion and leaves deletion to the event loop. Code that changes the list must call
 * restack afterwards, since endRoute does not.
 */
#include "navigator.h"

#include "dialog_layer.h"
#include "menu_layer.h"
#include "page_layer.h"
#include "sheet_layer.h"
#include "snack_bar_host.h"
#include "ui/app_colors.h"

#include <QKeyEvent>

Navigator::Navigator(QWidget *parent)
    : QWidget(parent)
    , m_snackBars(new SnackBarHost(this))
{
    setObjectName(QStringLiteral("navigator"));
    connect(&AppColors::instance(), &AppColors::changed, this, &Navigator::repaintAll);
}

Navigator::~Navigator()
{
    // Routes end without values while their awaiting callers can still be resumed.
    for (Route *route : std::as_const(m_routes))
        route->finish(std::nullopt);
}

Navigator *Navigator::of(const QWidget *widget)
{
    // The search starts at the parent, so a navigator passed in finds an outer one, not itself.
    for (QWidget *w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *navigator = qobject_cast<Navigator *>(w))
            return navigator;
    }
    return nullptr;
}

Route *Navigator::routeOf(const QWidget *widget) const
{
    for (Route *route : m_routes) {
        if (route->layer() && (route->layer() == widget || route->layer()->isAncestorOf(widget)))
            return route;
    }
    return nullptr;
}

Route *Navigator::makeRoute(RouteKind kind, QWidget *content, RouteOptions options)
{
    QWidget *layer = nullptr;
    switch (kind) {
    case RouteKind::page:
        layer = new PageLayer(content, this);
        break;
    case RouteKind::dialog:
        layer = new DialogLayer(content, this);
        break;
    case RouteKind::bottomSheet:
        layer = new SheetLayer(content, options.heightFactor, options.maxHeightFactor, options.dismissible, this);
        break;
    case RouteKind::menu:
        layer = new MenuLayer(content, options.anchor, this);
        break;
    }
    auto *route = new Route(kind, options, layer, content);
    route->setParent(this);
    if (auto *modal = qobject_cast<ModalLayer *>(layer)) {
        connect(modal, &ModalLayer::dismissRequested, this, [this, route]() {
            // Only the top route answers; a request from a layer that has been covered or already
            // ended is ignored.
            if (topRoute() == route)
                maybePop();
        });
    }
    // Lets restack give the focus to the layer itself, so Escape works even when nothing inside it
    // has the focus.
    layer->setFocusPolicy(Qt::StrongFocus);
    layer->setGeometry(rect());
    return route;
}

Route *Navigator::pushRoute(RouteKind kind, QWidget *content, RouteOptions options)
{
    Route *route = makeRoute(kind, content, options);
    m_routes.append(route);
    restack();
    return route;
}

Route *Navigator::replaceTop(QWidget *page, Completion::Result oldResult)
{
    Route *route = makeRoute(RouteKind::page, page, {});
    // Read before the append, which makes the new route the top one.
    Route *old = topRoute();
    m_routes.append(route);
    if (old)
        endRoute(old, std::move(oldResult));
    restack();
    return route;
}

Route *Navigator::pushRouteAndRemoveAll(QWidget *page)
{
    Route *route = makeRoute(RouteKind::page, page, {});
    // A copy, because endRoute removes from m_routes while the loop runs.
    const QList<Route *> below = m_routes;
    m_routes.append(route);
    for (Route *old : below)
        endRoute(old, std::nullopt);
    restack();
    return route;
}

void Navigator::setHome(QWidget *page)
{
    Route *route = makeRoute(RouteKind::page, page, {});
    if (!m_routes.isEmpty() && m_routes.first()->kind() == RouteKind::page) {
        Route *old = m_routes.first();
        m_routes.replace(0, route);
        endRoute(old, std::nullopt);
    } else {
        // With no page at the bottom, the new one slides under what is there: a lone dialog
        // becomes page, dialog.
        m_routes.prepend(route);
    }
    restack();
}

bool Navigator::canPop() const
{
    const Route *top = topRoute();
    // A single page gives false, a single dialog true, and two routes of whatever kind true.
    return top && (m_routes.size() > 1 || top->kind() != RouteKind::page);
}

void Navigator::pop()
{
    popWith(std::nullopt);
}

void Navigator::popWith(Completion::Result result)
{
    if (!canPop())
        return;
    endRoute(topRoute(), std::move(result));
    restack();
}

bool Navigator::maybePop()
{
    Route *top = topRoute();
    if (!top)
        return false;
    // Asked before canPop, so a handler on the first page runs too. A direct pop() skips this
    // check.
    if (top->refusesPop()) {
        top->runPopHandler();
        return true;
    }
    // False lets keyPressEvent pass Escape on to QWidget.
    if (!canPop())
        return false;
    // The request is swallowed: the layer stays, and the caller sees it as handled.
    if (top->kind() != RouteKind::page && !top->options().dismissible)
        return true;
    pop();
    return true;
}

void Navigator::popToFirst()
{
    // Ends because endRoute shortens the list each time; one restack then serves them all.
    while (m_routes.size() > 1)
        endRoute(m_routes.last(), std::nullopt);
    restack();
}

void Navigator::removeRoute(Route *route)
{
    // A route that has already ended is no longer listed, so ending it twice does nothing.
    if (!m_routes.contains(route))
        return;
    endRoute(route, std::nullopt);
    restack();
}

void Navigator::endRoute(Route *route, Completion::Result result)
{
    m_routes.removeOne(route);
    // The layer may be running the very handler that closed it: hide now, delete later.
    if (QWidget *layer = route->layer()) {
        layer->hide();
        layer->deleteLater();
    }
    // A waiting coroutine resumes from the event loop, so the caller's restack runs before it.
    route->finish(std::move(result));
    route->deleteLater();
}

void Navigator::restack()
{
    // Finds the topmost page; it and the layers above it are shown, the rest hidden. For page,
    // dialog, page, menu this is 2, so the last two show. Without a page it stays 0 and everything
    // shows.
    qsizetype firstShown = 0;
    for (qsizetype i = m_routes.size() - 1; i >= 0; --i) {
        if (m_routes.at(i)->kind() == RouteKind::page) {
            firstShown = i;
            break;
        }
    }
    for (qsizetype i = 0; i < m_routes.size(); ++i) {
        QWidget *layer = m_routes.at(i)->layer();
        layer->setGeometry(rect());
        layer->setVisible(i >= firstShown);
        // Raising from the bottom up leaves the last route on top; the snack bars are raised after
        // them all.
        layer->raise();
    }
    m_snackBars->raise();
    // The page now shown may have footers of its own to keep clear of, or none.
    if (m_snackBars->isVisible())
        m_snackBars->place();
    if (Route *top = topRoute()) {
        QWidget *focused = window()->focusWidget();
        // Focus already inside the top layer is left alone, so replacing the home page under a
        // dialog does not disturb typing there.
        if (!focused || !top->layer()->isAncestorOf(focused))
            top->layer()->setFocus();
    }
    Q_EMIT routesChanged();
}

QCoro::Task<SnackBarClosedReason> Navigator::showSnackBar(SnackBar bar)
{
    Completion::Awaiter awaiter{m_snackBars->enqueue(bar)};
    const Completion::Result result = co_await awaiter;
    // A bar that ended without a reason counts as removed.
    co_return completionValue<SnackBarClosedReason>(result).value_or(SnackBarClosedReason::removed);
}

void Navigator::hideCurrentSnackBar()
{
    m_snackBars->hideCurrent();
}

void Navigator::removeCurrentSnackBar()
{
    m_snackBars->removeCurrent();
}

QString Navigator::currentSnackBarText() const
{
    return m_snackBars->currentText();
}

void Navigator::resizeEvent(QResizeEvent *)
{
    // Hidden layers are resized as well, so they already fit when uncovered.
    for (Route *route : std::as_const(m_routes))
        route->layer()->setGeometry(rect());
    m_snackBars->place();
}

void Navigator::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && maybePop()) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Navigator::repaintAll()
{
    update();
    // The search is recursive, so widgets deep inside the layers are repainted too.
    for (QWidget *child : findChildren<QWidget *>())
        child->update();
}
