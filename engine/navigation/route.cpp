/*
 * Ends a route at most once: finish() returns early when the completion is done, so the
 * destructor's empty result counts only for a route that nothing closed before.
 */
#include "route.h"

#include <QWidget>

Route::Route(RouteKind kind, RouteOptions options, QWidget *layer, QWidget *content)
    : m_kind(kind)
    , m_options(options)
    , m_layer(layer)
    , m_content(content)
{ }

Route::~Route()
{
    finish(std::nullopt);
}

QWidget *Route::layer() const
{
    return m_layer;
}

QWidget *Route::content() const
{
    return m_content;
}

void Route::runPopHandler() const
{
    if (m_popHandler)
        m_popHandler();
}

void Route::finish(Completion::Result result)
{
    if (m_completion->isDone())
        return;
    m_completion->complete(std::move(result));
    Q_EMIT finished();
}
