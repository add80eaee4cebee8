#pragma once

#include "completion.h"

#include <functional>
#include <memory>
#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;

// How a route is shown inside the navigator.
enum class RouteKind { page, dialog, bottomSheet, menu };

struct RouteOptions
{
    // Dialogs and sheets: a tap on the scrim, a drag down (sheets) and Escape close the layer.
    // A form that must not lose its input sets this to false and closes itself.
    bool dismissible = true;
    // Bottom sheets: start height as a share of the navigator's height; 0 takes the content's
    // own height. The sheet can be dragged up to maxHeightFactor.
    double heightFactor = 0;
    double maxHeightFactor = 0.9;
    // Menus: the rectangle, in the navigator's coordinates, the menu opens under (or above, when it
    // does not fit below and there is more room above); a point is an empty rectangle at it.
    QRect anchor;
};

// One entry of a navigator's stack: its layer widget (which owns the content) and its outcome.
class Route final : public QObject
{
    Q_OBJECT

public:
    Route(RouteKind kind, RouteOptions options, QWidget *layer, QWidget *content);
    ~Route() override;

    RouteKind kind() const { return m_kind; }
    const RouteOptions &options() const { return m_options; }
    // Out of line: reading a QPointer needs the complete QWidget.
    QWidget *layer() const;
    QWidget *content() const;
    std::shared_ptr<Completion> completion() const { return m_completion; }

    // A route with a pop handler refuses the back action and Escape (Navigator::maybePop) and
    // runs the handler instead; an explicit pop still closes it.
    void setPopHandler(std::function<void()> handler) { m_popHandler = std::move(handler); }
    bool refusesPop() const { return static_cast<bool>(m_popHandler); }
    void runPopHandler() const;

    // Ends the route once with its result; emits finished however the route was closed.
    void finish(Completion::Result result);

Q_SIGNALS:
    void finished();

private:
    RouteKind m_kind;
    RouteOptions m_options;
    QPointer<QWidget> m_layer;
    QPointer<QWidget> m_content;
    std::shared_ptr<Completion> m_completion = std::make_shared<Completion>();
    std::function<void()> m_popHandler;
};
