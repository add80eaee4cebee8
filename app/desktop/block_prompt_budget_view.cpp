/*
 * Builds the prompt for a used-up daily budget and passes the user's choice to the blocking
 * engine. The buttons call the engine and leave the view as it is; the prompt layer replaces or
 * hides the view when the engine's prompt changes. If the budget is not strict, a countdown is
 * added whose ticks drive refresh(), which gives the extra-time button its action once the wait is
 * over.
 */
#include "desktop/block_prompt_budget_view.h"

#include "desktop/block_prompt_countdown.h"
#include "desktop/block_prompt_frame.h"
#include "desktop/block_prompt_parts.h"
#include "desktop/block_prompt_ring.h"
#include "models/daily_budget.h"
#include "platform/desktop/desktop_blocking_channel.h"
#include "platform/platform_caps.h"
#include "ui/material_icons.h"
#include "widgets/accent.h"
#include "widgets/desk/desk_button.h"
#include "widgets/desk/desk_primary_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

DesktopBlockingChannel &engine()
{
    return DesktopBlockingChannel::instance();
}

} // namespace

BlockPromptBudgetView::BlockPromptBudgetView(DesktopBudgetPrompt prompt, QWidget *parent)
    : QWidget(parent)
    , m_prompt(std::move(prompt))
{
    setObjectName(u"prompt_budget"_s);
    auto *ring = new BlockPromptRing;
    ring->setObjectName(u"prompt_ring"_s);
    // The budget is spent, so the ring is full and is set just this once.
    ring->set(1, u"USED TODAY"_s, DailyBudget::format(m_prompt.status.usedMinutes), QColor::fromRgba(Accent::amber));
    auto *ringRow = new QWidget;
    auto *ringLayout = new QHBoxLayout(ringRow);
    ringLayout->setContentsMargins(0, 0, 0, 0);
    ringLayout->addWidget(ring, 0, Qt::AlignHCenter);

    const QString tail
        = u"Stellwick, your file manager and the "_s + PlatformCaps::programNoun() + u" you always allow still work."_s;
    QLabel *note = BlockPromptParts::caption(
        (m_prompt.strict ? u"Strict limit: no extra time today. It starts again at midnight. "_s
                         : u"It's your own goal. "_s)
            + tail,
        14);
    note->setObjectName(u"prompt_budget_note"_s);

    auto *close = new DeskPrimaryButton(
        u"Close "_s + m_prompt.name, MaterialIcons::close, [] { engine().budgetClose(); }, u"Esc"_s, 54,
        QColor(0xFF0066FF));
    close->setObjectName(u"prompt_close"_s);
    auto *brainGame = new DeskPrimaryButton(
        u"Play a brain game instead"_s, MaterialIcons::bolt, [] { engine().playBrainGame(); }, std::nullopt, 48,
        QColor(0xFF7C3AED));
    brainGame->setObjectName(u"prompt_brain_game"_s);

    // The order here is the order on screen. The widgets have no parent yet; the frame's column
    // layout gives them one.
    QList<QWidget *> body{ringRow, BlockPromptParts::gap(24),
        BlockPromptParts::title(u"Computer time is up for today"_s),
        BlockPromptParts::caption(m_prompt.status.usedUpCaption()), note, BlockPromptParts::gap(32), close,
        BlockPromptParts::gap(12), brainGame};
    if (!m_prompt.strict) {
        // A strict budget leaves m_countdown and m_addTime null, so refresh() must not run for it.
        // The countdown is no widget and sits in no layout, so this view is its parent and deletes
        // it.
        m_countdown = new BlockPromptCountdown(waitMs, this);
        m_addTime = new DeskButton(QString(), MaterialIcons::timer, {}, std::nullopt, std::nullopt, 48);
        m_addTime->setObjectName(u"prompt_add_time"_s);
        body += {BlockPromptParts::gap(12), m_addTime};
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new BlockPromptFrame(u"Daily limit"_s, Accent::amber, body, [] { engine().budgetClose(); }));
    if (m_countdown) {
        connect(m_countdown, &BlockPromptCountdown::ticked, this, &BlockPromptBudgetView::refresh);
        m_countdown->start();
        // The first tick comes 100 ms after the start; without this call the button would stand
        // without a label until then.
        refresh();
    }
}

void BlockPromptBudgetView::refresh()
{
    if (m_countdown->isDone()) {
        m_addTime->setLabel(u"10 more minutes"_s);
        m_addTime->setOnPressed([] { engine().budgetAddTime(); });
    } else {
        // Seconds are rounded up: with 29900 ms left the label still says 30s, and it doesn't
        // reach 0s before the wait is done.
        m_addTime->setLabel(u"10 more minutes in %1s"_s.arg(m_countdown->secondsLeft()));
        m_addTime->setOnPressed({});
    }
}
