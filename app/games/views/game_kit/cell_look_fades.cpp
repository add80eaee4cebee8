/*
 * Keeps a start look, an end look and a fade for each cell, all three lists indexed alike.
 * setLooks() starts fades, their steps repaint the view, and its painting can ask shown() for the
 * blend.
 */
#include "games/views/game_kit/cell_look_fades.h"

#include "games/views/game_kit/game_fade.h"

#include <QWidget>

CellLookFades::CellLookFades(int durationMs, QWidget *view)
    : QObject(view)
    , m_durationMs(durationMs)
    , m_view(view)
{ }

void CellLookFades::setLooks(const QList<CellLook> &looks)
{
    if (looks.size() != m_to.size()) {
        qDeleteAll(m_fades);
        m_fades.clear();
        for (qsizetype cell = 0; cell < looks.size(); ++cell) {
            // Created at value 1, so shown() returns the end look straight away.
            auto *fade = new GameFade(m_durationMs, 1, this);
            connect(fade, &GameFade::stepped, m_view, qOverload<>(&QWidget::update));
            m_fades.append(fade);
        }
        m_from = m_to = looks;
        return;
    }
    for (int cell = 0; cell < looks.size(); ++cell) {
        if (looks.at(cell) == m_to.at(cell))
            continue;
        // Must be read before m_to changes, since shown() blends towards it.
        m_from[cell] = shown(cell);
        m_to[cell] = looks.at(cell);
        m_fades.at(cell)->restart(0, 1);
    }
}

CellLook CellLookFades::shown(int cell) const
{
    const CellLook &from = m_from.at(cell);
    const CellLook &to = m_to.at(cell);
    const double t = m_fades.at(cell)->value();
    if (t >= 1)
        return to;
    // A mark cannot be blended: a new one replaces the old at once.
    return {blendColor(from.fill, to.fill, t), blendColor(from.edge, to.edge, t), blendColor(from.ink, to.ink, t),
        blendColor(from.glow, to.glow, t), to.mark ? to.mark : from.mark};
}
