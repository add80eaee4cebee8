/*
 * Tests the block prompt on two levels: the gate and budget views alone, and the layer that shows
 * whatever prompt the engine holds. View tests build a view from a decision or a budget status and
 * move its countdown by calling tick by hand, 100 ms a time, instead of waiting. Layer tests send
 * settings to the engine as JSON, bring a made-up window to the foreground and follow the layer's
 * view key. They end with Escape and check that the engine has dropped its prompt and the layer is
 * hidden.
 */
#include "desktop/block_prompt_budget_view.h"
#include "desktop/block_prompt_countdown.h"
#include "desktop/block_prompt_gate_view.h"
#include "desktop/block_prompt_overlay.h"
#include "desktop/block_prompt_ring.h"
#include "engine_fixture.h"
#include "storage/settings_store.h"
#include "widgets/desk/desk_button.h"

#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class BlockPromptOverlayTest : public EngineFixture
{
protected:
    BlockPromptOverlayTest()
        : EngineFixture(DesktopOs::windows)
    { }
    void SetUp() override
    {
        EngineFixture::SetUp();
        recordEvents();
    }
    void TearDown() override
    {
        // The window owns the layer, so this removes the layer before the base class takes down
        // the engine it follows.
        window.reset();
        EngineFixture::TearDown();
    }
    // Passes the JSON on as one string argument under the given key. It hides the base method of
    // the same name, hence the qualified call inside.
    void call(const QString &method, const QString &key, const char *json)
    {
        EngineFixture::call(method, EncodableMap{{key, QString::fromUtf8(json)}});
    }
    // A shown window whose only content is the layer.
    DesktopPromptLayer *showLayer()
    {
        window = std::make_unique<QWidget>();
        window->resize(900, 760);
        // The window is the parent and owner, so the returned pointer is valid until the window is
        // reset.
        auto *layer = new DesktopPromptLayer(window.get());
        // No layout manages the layer, so it is sized to the window by hand.
        layer->resize(window->size());
        window->show();
        return layer;
    }
    static void tick(BlockPromptCountdown *countdown, int times)
    {
        for (int i = 0; i < times; ++i)
            countdown->tick();
    }
    // Gives null when no child has that name and type, which the tests also use to check that a
    // part is absent.
    template <typename T> static T *child(QWidget *view, const QString &name) { return view->findChild<T *>(name); }

    std::unique_ptr<QWidget> window;
};

TEST_F(BlockPromptOverlayTest, PauseOffersMinutesClampedByWhatIsLeft)
{
    // With 0 minutes left both offers are raised to 1 minute. 30 minutes cover the usual 10 and 5,
    // and no value means there is nothing to clamp by.
    const QList<std::tuple<std::optional<int>, QString, QString>> cases{
        {0, u"Earn 1 min \u00b7 play 1 puzzle"_s, u"Open for 1 min"_s},
        {30, u"Earn 10 min \u00b7 play 1 puzzle"_s, u"Open for 5 min"_s},
        {std::nullopt, u"Earn 10 min \u00b7 play 1 puzzle"_s, u"Open for 5 min"_s},
    };
    for (const auto &[minutesLeft, earn, open] : cases) {
        BlockPromptGateView view({u"a.exe"_s, u"Alpha"_s, GatePause{2, 3, minutesLeft}});
        EXPECT_EQ(child<QLabel>(&view, u"prompt_title"_s)->text(), u"Open Alpha?"_s);
        EXPECT_EQ(child<QAbstractButton>(&view, u"prompt_puzzle"_s)->text(), earn);
        // 50 ticks of 100 ms use up the five second wait; before that the button shows the
        // countdown instead of the offer.
        tick(view.countdown(), 50);
        EXPECT_EQ(child<DeskButton>(&view, u"prompt_open"_s)->text(), open);
    }
}

TEST_F(BlockPromptOverlayTest, PauseWaitsFiveSecondsBeforeOpening)
{
    BlockPromptGateView view({u"a.exe"_s, u"Alpha"_s, GatePause{1, std::nullopt, std::nullopt}});
    auto *ring = child<BlockPromptRing>(&view, u"prompt_ring"_s);
    auto *open = child<DeskButton>(&view, u"prompt_open"_s);
    // The countdown starts with the view. Its timer needs the event loop to fire, so here the
    // manual ticks alone move the time.
    EXPECT_TRUE(view.countdown()->timer().isActive());
    EXPECT_EQ(view.countdown()->timer().interval(), 100);
    EXPECT_DOUBLE_EQ(ring->progress(), 1.0);
    EXPECT_EQ(ring->label(), u"TAKE A BREATH"_s);
    EXPECT_EQ(ring->value(), u"5"_s);
    EXPECT_EQ(open->text(), u"Open in 5s"_s);
    EXPECT_FALSE(open->isEnabled());

    // 4900 ms are left, which still reads as 5.
    tick(view.countdown(), 1);
    EXPECT_EQ(ring->value(), u"5"_s) << "seconds round up";
    // After 49 ticks 100 ms remain: rounded up that is 1 second, and 100 of 5000 ms is a progress
    // of 0.02.
    tick(view.countdown(), 48);
    EXPECT_EQ(open->text(), u"Open in 1s"_s);
    EXPECT_DOUBLE_EQ(ring->progress(), 0.02);
    tick(view.countdown(), 1);
    EXPECT_EQ(ring->label(), u"YOUR CALL"_s);
    EXPECT_EQ(ring->value(), u"\u2713"_s);
    EXPECT_DOUBLE_EQ(ring->progress(), 0.0);
    EXPECT_TRUE(open->isEnabled());
    // The countdown stops its own timer when it reaches zero.
    EXPECT_FALSE(view.countdown()->timer().isActive());
}

TEST_F(BlockPromptOverlayTest, ClosedForTodayHasNoRingAndNoOpen)
{
    // Time used up and the limit reached are different decisions, yet both must lead to the same
    // closed view.
    for (const GateDecision &decision : {GateDecision(GateTimeUp{90}), GateDecision(GateLimitReached{3})}) {
        BlockPromptGateView view({u"a.exe"_s, u"Alpha"_s, decision});
        EXPECT_EQ(child<QLabel>(&view, u"prompt_title"_s)->text(), u"Alpha is closed for today"_s);
        // There is no countdown object at all in this state, so code using the accessor has to
        // expect null.
        EXPECT_EQ(view.countdown(), nullptr);
        EXPECT_EQ(child<QWidget>(&view, u"prompt_ring"_s), nullptr);
        EXPECT_EQ(child<QWidget>(&view, u"prompt_open"_s), nullptr);
        EXPECT_NE(child<QWidget>(&view, u"prompt_brain_game"_s), nullptr);
    }
}

TEST_F(BlockPromptOverlayTest, BudgetOffersMoreTimeOnlyWhenNotStrict)
{
    // 200 used minutes equal the limit of 180 plus 20 extra, so time granted earlier is spent as
    // well.
    const DesktopBudgetStatus status{.usedMinutes = 200, .limitMinutes = 180, .extraMinutes = 20};
    BlockPromptBudgetView strict({u"a.exe"_s, u"Alpha"_s, status, true});
    EXPECT_EQ(strict.countdown(), nullptr);
    EXPECT_EQ(child<QWidget>(&strict, u"prompt_add_time"_s), nullptr);
    EXPECT_EQ(child<QLabel>(&strict, u"prompt_budget_note"_s)->text(),
        u"Strict limit: no extra time today. It starts again at midnight. Stellwick, your file manager and the "
        u"programs you always allow still work."_s);
    EXPECT_EQ(child<QAbstractButton>(&strict, u"prompt_close"_s)->text(), u"Close Alpha"_s);
    EXPECT_EQ(child<BlockPromptRing>(&strict, u"prompt_ring"_s)->label(), u"USED TODAY"_s);

    BlockPromptBudgetView relaxed({u"a.exe"_s, u"Alpha"_s, status, false});
    EXPECT_EQ(child<QLabel>(&relaxed, u"prompt_budget_note"_s)->text(),
        u"It's your own goal. Stellwick, your file manager and the programs you always allow still work."_s);
    auto *more = child<DeskButton>(&relaxed, u"prompt_add_time"_s);
    EXPECT_EQ(more->text(), u"10 more minutes in 30s"_s);
    EXPECT_FALSE(more->isEnabled());
    // 299 ticks leave 100 ms of the 30 seconds, shown as 1s; the next tick enables the button.
    tick(relaxed.countdown(), 299);
    EXPECT_EQ(more->text(), u"10 more minutes in 1s"_s);
    tick(relaxed.countdown(), 1);
    EXPECT_EQ(more->text(), u"10 more minutes"_s);
    EXPECT_TRUE(more->isEnabled());
}

TEST_F(BlockPromptOverlayTest, LayerFollowsTheEnginesPromptAndKeepsAViewPerKey)
{
    DesktopPromptLayer *layer = showLayer();
    // Showing the window does not show the layer while the engine has no prompt.
    EXPECT_FALSE(layer->isVisible());
    call(u"setGateApps"_s, u"appsJson"_s, R"([{"packageName":"a.exe"},{"packageName":"b.exe"}])");

    host->sendForeground(windowOf(u"a.exe"_s, 1));
    ASSERT_TRUE(layer->isVisible());
    EXPECT_EQ(layer->viewKey(), u"gate:a.exe:P|1|null|false"_s);
    // The cast also checks the kind of view: it gives null if the layer built another one.
    auto *first = qobject_cast<BlockPromptGateView *>(layer->view());
    ASSERT_NE(first, nullptr);
    // 20 ticks take 2 seconds off the 5, so a restarted wait would show up below as 5000 instead
    // of 3000.
    tick(first->countdown(), 20);

    // The same program comes to the front again and the key stays the same, so the wait goes on
    // where it was.
    host->sendForeground(windowOf(u"a.exe"_s, 1));
    EXPECT_EQ(layer->view(), first) << "the same prompt keeps its view";
    EXPECT_EQ(first->countdown()->leftMs(), 3000) << "not started again";

    host->sendForeground(windowOf(u"b.exe"_s, 2));
    auto *second = qobject_cast<BlockPromptGateView *>(layer->view());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->countdown()->leftMs(), 5000) << "a new key starts the wait again";

    // Escape goes back: the engine clears the prompt and the layer hides.
    QTest::keyClick(second->findChild<QWidget *>(u"prompt_go_back"_s), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(engine().prompt());
    EXPECT_FALSE(layer->isVisible());
    // Going back counts as a skip, recorded under the program whose prompt was open.
    EXPECT_EQ(engine().gate().skips().value(u"b.exe"_s), 1);
}

TEST_F(BlockPromptOverlayTest, EscapeOnABudgetPromptClosesIt)
{
    // 900000 ms are 15 minutes, exactly the limit set below, so the budget is already used up when
    // the program comes to the front.
    awaitOrFail(
        SettingsStore::instance().setString(u"desktop_usage_v2"_s, uR"({"day":"2025-03-03","ms":{"a.exe":900000}})"_s));
    // The usage is stored first and the channel reset afterwards, so that the fresh engine starts
    // from the stored value.
    DesktopBlockingChannel::resetForTests();
    engine().setMethodCallHandler([](const MethodCall &) {});
    settle();
    DesktopPromptLayer *layer = showLayer();
    call(u"setDailyBudget"_s, u"budgetJson"_s, R"({"enabled":true,"limitMinutes":15})");
    host->sendForeground(windowOf(u"a.exe"_s, 1));
    ASSERT_TRUE(layer->isVisible());
    // Unlike the gate key, this one holds just the kind of prompt and the program.
    EXPECT_EQ(layer->viewKey(), u"budget:a.exe"_s);
    auto *view = qobject_cast<BlockPromptBudgetView *>(layer->view());
    ASSERT_NE(view, nullptr);
    QTest::keyClick(view->findChild<QWidget *>(u"prompt_close"_s), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(engine().prompt());
    EXPECT_FALSE(layer->isVisible());
}

} // namespace
