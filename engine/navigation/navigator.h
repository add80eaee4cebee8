#pragma once

#include "completion.h"
#include "route.h"
#include "snack_bar.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>
#include <variant>

class SnackBarHost;

// The stack of layers inside the one main window: pages, dialogs and bottom sheets, with snack
// bars above them all. Every layer is a child widget, never a window of its own. The awaitable
// forms give the value the layer was closed with, or none when it was dismissed or removed:
//     const std::optional<int> picked = co_await navigator.showDialog<int>(dialog);
// Layers close themselves through Navigator::of(this)->pop(value).
class Navigator final : public QWidget
{
    Q_OBJECT

public:
    explicit Navigator(QWidget *parent = nullptr);
    ~Navigator() override;

    // The navigator that holds the widget, or null.
    static Navigator *of(const QWidget *widget);
    // The route whose layer holds the widget, or null.
    Route *routeOf(const QWidget *widget) const;

    // Awaitable forms.
    template <typename T = std::monostate> QCoro::Task<std::optional<T>> push(QWidget *page)
    {
        return awaitResult<T>(pushRoute(RouteKind::page, page)->completion());
    }
    template <typename T = std::monostate>
    QCoro::Task<std::optional<T>> showDialog(QWidget *content, RouteOptions options = {})
    {
        return awaitResult<T>(pushRoute(RouteKind::dialog, content, options)->completion());
    }
    template <typename T = std::monostate>
    QCoro::Task<std::optional<T>> showBottomSheet(QWidget *content, RouteOptions options = {})
    {
        return awaitResult<T>(pushRoute(RouteKind::bottomSheet, content, options)->completion());
    }
    // The top route ends with oldResult and the page takes its place.
    template <typename T = std::monostate>
    QCoro::Task<std::optional<T>> pushReplacement(QWidget *page, Completion::Result oldResult = std::nullopt)
    {
        return awaitResult<T>(replaceTop(page, std::move(oldResult))->completion());
    }
    // The page becomes the only route; every route below ends without a value.
    template <typename T = std::monostate> QCoro::Task<std::optional<T>> pushAndRemoveAll(QWidget *page)
    {
        return awaitResult<T>(pushRouteAndRemoveAll(page)->completion());
    }
    QCoro::Task<SnackBarClosedReason> showSnackBar(SnackBar bar);

    // Forms for callers that do not wait; the navigator owns the content from here on.
    Route *pushRoute(RouteKind kind, QWidget *content, RouteOptions options = {});
    Route *replaceTop(QWidget *page, Completion::Result oldResult = std::nullopt);
    Route *pushRouteAndRemoveAll(QWidget *page);
    // The page of the first route, replaced in place; the routes above it stay.
    void setHome(QWidget *page);

    QList<Route *> routes() const { return m_routes; }
    Route *topRoute() const { return m_routes.isEmpty() ? nullptr : m_routes.last(); }
    // Dialogs and sheets can always close; the first page cannot.
    bool canPop() const;

    // Closes the top route without a value, or with one.
    void pop();
    template <typename T> void pop(T result) { popWith(std::any(std::move(result))); }
    // The back action and Escape: a route with a pop handler runs it instead, a layer that is
    // not dismissible stays. True when the request was taken (even if refused).
    bool maybePop();
    // Closes every route above the first one, without values.
    void popToFirst();
    // Ends a route anywhere in the stack without a value.
    void removeRoute(Route *route);

    // Close the bar shown, with hidden or removed; a bar shown later queues behind the one
    // shown, so a caller that replaces it calls one of these first.
    void hideCurrentSnackBar();
    void removeCurrentSnackBar();
    QString currentSnackBarText() const;

Q_SIGNALS:
    void routesChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    template <typename T> static QCoro::Task<std::optional<T>> awaitResult(std::shared_ptr<Completion> completion)
    {
        Completion::Awaiter awaiter{std::move(completion)};
        const Completion::Result result = co_await awaiter;
        co_return completionValue<T>(result);
    }

    Route *makeRoute(RouteKind kind, QWidget *content, RouteOptions options);
    void popWith(Completion::Result result);
    void endRoute(Route *route, Completion::Result result);
    void restack();
    void repaintAll();

    QList<Route *> m_routes;
    SnackBarHost *m_snackBars;
};
