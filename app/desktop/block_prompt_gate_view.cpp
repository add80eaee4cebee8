/*
 * Builds the prompt for a gated program in one of two forms, chosen by the decision it carries:
 * closed for today, or a pause before opening. Both offer going back and a brain game; the pause
 * adds a ring and an open button tied to a countdown. Ticks run refresh(), which redraws the ring
 * and gives the open button its action when the wait ends. Choices go to the blocking engine,
 * whose prompt in turn decides whether this view stays on screen.
 */
#include "desktop/block_prompt_gate_view.h"

#include "desktop/block_prompt_countdown.h"
#include "desktop/block_prompt_frame.h"
#include "desktop/block_prompt_parts.h"
#include "desktop/block_prompt_ring.h"
#include "platform/desktop/desktop_blocking_channel.h"
#include "platform/desktop/desktop_gate.h"
#include "ui/material_icons.h"
#include "widgets/accent.h"
#include "widgets/desk/desk_button.h"
#include "widgets/desk/desk_primary_button.h"

#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

DesktopBlockingChannel &gateEngine()
{
    return DesktopBlockingChannel::instance();
}

QWidget *goBackButton()
{
    auto *button = new DeskPrimaryButton(
        u"Go back"_s, MaterialIcons::undo, [] { gateEngine().gateGoBack(); }, u"Esc"_s, 54, QColor(0xFF0066FF));
    button->setObjectName(u"prompt_go_back"_s);
    return button;
}

QWidget *brainGameButton(const QString &label, std::function<void()> action, const QString &name)
{
    auto *button
        = new DeskPrimaryButton(label, MaterialIcons::bolt, std::move(action), std::nullopt, 48, QColor(0xFF7C3AED));
    button->setObjectName(name);
    return button;
}

// Wraps a widget in a full-width row, so that it stays centred at its own width in the column.
QWidget *centred(QWidget *widget)
{
    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(widget, 0, Qt::AlignHCenter);
    return holder;
}

} // namespace

BlockPromptGateView::BlockPromptGateView(DesktopGatePrompt prompt, QWidget *parent)
    : QWidget(parent)
    , m_prompt(std::move(prompt))
{
    setObjectName(u"prompt_gate"_s);
    // Points into m_prompt, not the moved-from parameter, and is null when the program is closed
    // for today.
    const auto *pause = std::get_if<GatePause>(&m_prompt.decision);
    QList<QWidget *> body{
        BlockPromptParts::icon(m_prompt.package),
        BlockPromptParts::gap(20),
        BlockPromptParts::title(
            pause ? QString(u"Open "_s + m_prompt.name + u'?') : QString(m_prompt.name + u" is closed for today"_s)),
        BlockPromptParts::caption(DesktopGate::caption(m_prompt.decision)),
        BlockPromptParts::gap(32),
    };
    // pauseChoices() also creates the countdown, ring and open button, so it must run before
    // m_countdown is tested below.
    body += pause ? pauseChoices(*pause) : closedChoices();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        new BlockPromptFrame(u"Pause before opening"_s, Accent::sky, body, [] { gateEngine().gateGoBack(); }));
    if (m_countdown) {
        connect(m_countdown, &BlockPromptCountdown::ticked, this, &BlockPromptGateView::refresh);
        m_countdown->start();
        refresh();
    }
}

QList<QWidget *> BlockPromptGateView::closedChoices()
{
    return {goBackButton(), BlockPromptParts::gap(12),
        brainGameButton(
            u"Play a brain game instead"_s, [] { gateEngine().playBrainGame(); }, u"prompt_brain_game"_s)};
}

QList<QWidget *> BlockPromptGateView::pauseChoices(const GatePause &pause)
{
    m_countdown = new BlockPromptCountdown(waitMs, this);
    m_ring = new BlockPromptRing;
    m_ring->setObjectName(u"prompt_ring"_s);
    // The minutes left today cap both offers, with a floor of one. With 8 left the puzzle offers 8
    // and opening 5; with 3 left both say 3; with 0 both say 1. Without a limit they are 10 and 5.
    const int earnMinutes = pause.minutesLeft ? std::clamp(*pause.minutesLeft, 1, 10) : 10;
    m_openMinutes = pause.minutesLeft ? std::clamp(*pause.minutesLeft, 1, 5) : 5;
    // Starts with no label and no action; refresh() sets both before the constructor returns.
    m_open = new DeskButton(QString(), MaterialIcons::timer, {}, std::nullopt, std::nullopt, 48);
    m_open->setObjectName(u"prompt_open"_s);
    return {centred(m_ring), BlockPromptParts::gap(32), goBackButton(), BlockPromptParts::gap(12),
        brainGameButton(
            u"Earn %1 min \u00b7 play 1 puzzle"_s.arg(earnMinutes), [] { gateEngine().gatePuzzle(); },
            u"prompt_puzzle"_s),
        BlockPromptParts::gap(12), m_open};
}

void BlockPromptGateView::refresh()
{
    const bool done = m_countdown->isDone();
    // The ring drains as the wait runs: 2500 of 5000 ms left gives 0.5. The cast to double
    // matters, since integer division would give 0 after the first step. Seconds are rounded up,
    // so 4100 ms reads 5.
    m_ring->set(m_countdown->leftMs() / double(waitMs), done ? u"YOUR CALL"_s : u"TAKE A BREATH"_s,
        done ? u"\u2713"_s : QString::number(m_countdown->secondsLeft()), QColor::fromRgba(Accent::sky));
    if (done) {
        m_open->setLabel(u"Open for %1 min"_s.arg(m_openMinutes));
        m_open->setOnPressed([] { gateEngine().gateOpen(); });
    } else {
        m_open->setLabel(u"Open in %1s"_s.arg(m_countdown->secondsLeft()));
        // An empty action means a press during the wait doesn't reach the engine.
        m_open->setOnPressed({});
    }
}
