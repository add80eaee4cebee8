/*
 * Tests the session page alone in a Navigator, from its texts and countdown to the ring's pixels,
 * the blocked programs, ending early and parked thoughts. A test starts a session on the
 * controller first and then shows the page, which stays empty without one. Time moves through the
 * fixture's clock; a tick then makes the page follow, and queued paints and deletions are settled
 * before anything is counted. The ring is tested on three levels: RingPainter draws it,
 * RingPicture keeps a drawn image and reports which area is stale, and SessionRing repaints inside
 * the page.
 */
#include "await.h"
#include "desktop/desktop_window.h"
#include "desktop/session/blocked_list_row.h"
#include "desktop/session/desktop_session_page.h"
#include "desktop/session/park_thought_card.h"
#include "desktop/session/session_ring.h"
#include "games/views/micro_challenge/micro_challenge_screen.h"
#include "micro_challenge_solving.h"
#include "models/session_title.h"
#include "navigation/navigator.h"
#include "paint_counter.h"
#include "platform/clock_format.h"
#include "ring_surroundings.h"
#include "services/notes/notes_file_system.h"
#include "services/notes/notes_service.h"
#include "shell_fixture.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "ui/tabular_label.h"
#include "widgets/clamped_text.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_button.h"
#include "widgets/desk/desk_pill.h"
#include "widgets/desk/desk_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineF>
#include <QPainter>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 minuteMs = 60'000;

class SessionPageTest : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        startSignedIn();
        // The park field stays disabled until the notes are ready. A fatal failure in SetUp also
        // keeps the test body from running on a half-prepared fixture.
        ASSERT_TRUE(waitUntil([] { return controller().notes().status() == NotesStatus::ready; }));
    }
    void TearDown() override
    {
        // The fault is set on the class and not on an object, so it would outlast the test and
        // make the writes of later ones fail. It is lifted before the fixture's own teardown, in
        // case that still touches notes.
        NotesFileSystem::setFaultForTests({});
        ShellFixture::TearDown();
    }

    DesktopSessionPage *showPage()
    {
        navigator = std::make_unique<Navigator>();
        page = new DesktopSessionPage(controller());
        navigator->setHome(page);
        navigator->resize(1200, 900);
        navigator->show();
        navigator->activateWindow();
        // EXPECT and not ASSERT, because ASSERT returns without a value and this method has to
        // return the page.
        EXPECT_TRUE(QTest::qWaitForWindowActive(navigator.get()));
        return page;
    }
    static void start(QStringList packages, int minutes, VorezMode mode = VorezMode::normal, bool blockAllApps = false,
        std::optional<QString> topic = std::nullopt)
    {
        awaitOrFail(controller().startSession(
            VorezActivityType::deepWork, std::move(packages), minutes, mode, std::move(topic), true, blockAllApps));
    }
    // Moves the clock on and lets the session ticker notify, as each second does.
    void pass(qint64 ms)
    {
        clock->advance(ms);
        controller().tickSessionForTests();
    }
    static void settle()
    {
        QCoreApplication::processEvents();
        // Widgets replaced by a rebuild or a closed route may be waiting in deleteLater, which
        // processing events does not carry out here. Without this step lookups by name could still
        // find the old ones.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Gives null when nothing has that name, which is how tests check that a widget is absent. The
    // text helper below follows the pointer unchecked, so it suits only labels that must exist.
    template <typename T = QWidget> T *find(const QString &key) const { return navigator->findChild<T *>(key); }
    QString text(const QString &key) const { return find<QLabel>(key)->text(); }
    SessionRing *ring() const { return find<SessionRing>(u"session_ring"_s); }
    // The order is that of the children in the object tree, and the tests compare it with the
    // expected order of the list.
    QList<BlockedListRow *> rows() const { return page->findChildren<BlockedListRow *>(); }
    static QStringList rowTexts(const QList<BlockedListRow *> &rows, const QString &key)
    {
        QStringList texts;
        for (const BlockedListRow *row : rows)
            texts.append(row->findChild<QLabel *>(key)->text());
        return texts;
    }
    ParkThoughtCard *parkCard() const { return find<ParkThoughtCard>(u"session_park_card"_s); }
    QLineEdit *parkField() const { return find<QLineEdit>(u"session_park_field"_s); }
    QStringList parkedTexts() const
    {
        QStringList texts;
        for (const ClampedText *label : page->findChildren<ClampedText *>(u"session_parked_text"_s))
            texts.append(label->text());
        return texts;
    }
    // Needs a running session, since the optional is read without a check. Once a session has
    // ended this may no longer be called.
    static QList<Note> parkedNotes() { return controller().notes().notesForSession(controller().activeSession()->id); }
    static void saveNote(const QString &title, const QString &body, NoteOrigin origin)
    {
        NotesService &notes = controller().notes();
        awaitOrFail(notes.saveNote(notes.newDraft({.title = title,
            .body = body,
            .origin = origin,
            .session = NoteSessionLink::fromSession(*controller().activeSession())})));
    }

    // A plain pointer to the home page of navigator. It is set by showPage and valid only as long
    // as that navigator lives.
    DesktopSessionPage *page = nullptr;
};

TEST_F(SessionPageTest, ShowsTheSessionAndItsCountdownAndOpensTheMiniTimer)
{
    start({}, 25);
    showPage();
    const VorezSession session = *controller().activeSession();
    const QString end = deskClock(session.expiresAt);
    EXPECT_EQ(text(u"desk_page_title"_s), u"Deep work"_s);
    EXPECT_EQ(text(u"desk_page_subtitle"_s), u"Started "_s + deskClock(session.startedAt) + u" · ends "_s + end);
    EXPECT_EQ(find<DeskPill>(u"session_blocking_pill"_s)->label(), u"Blocking is on"_s);
    EXPECT_EQ(find(u"session_strict_pill"_s), nullptr);
    EXPECT_EQ(ring()->countdown(), u"25:00"_s);
    EXPECT_EQ(text(u"session_countdown_caption"_s), u"left · ends "_s + end);
    EXPECT_EQ(ring()->accessibleName(), u"25:00 left, ends at "_s + end);
    EXPECT_EQ(find<DeskButton>(u"session_end"_s)->text(), u"End session"_s);
    EXPECT_EQ(text(u"session_note"_s), u"Closing this window keeps the session running in the tray."_s);
    EXPECT_EQ(
        text(u"session_blocked_message"_s), u"No programs in this session. Websites are still blocked in Chrome."_s);
    EXPECT_TRUE(rows().isEmpty());

    // 1500 seconds less 61 leaves 1439, which is 23:59. The end time in the accessible name must
    // not move with the countdown.
    pass(61'000);
    EXPECT_EQ(ring()->countdown(), u"23:59"_s);
    EXPECT_EQ(ring()->accessibleName(), u"23:59 left, ends at "_s + end);

    find<DeskButton>(u"session_mini_timer"_s)->click();
    // The mode turns on at once, while the host hears of it on a later turn, so the recorded call
    // needs a wait and the mode does not.
    EXPECT_TRUE(DesktopWindow::instance().miniMode());
    ASSERT_TRUE(waitUntil([this] { return uiHost->callsOf(u"setMiniMode"_s).size() == 1; }));
    EXPECT_EQ(uiHost->callsOf(u"setMiniMode"_s).first().arguments[u"enabled"].asBool(), true);
}

TEST_F(SessionPageTest, TheDesktopsClockFormatChangesTheTimesInPlace)
{
    start({}, 25);
    showPage();
    parkField()->setText(u"half a thought"_s);
    EXPECT_EQ(text(u"desk_page_subtitle"_s), u"Started 9:00 AM · ends 9:25 AM"_s);
    // Nothing refreshes the page here: the change of format alone must update the texts. The
    // half-typed thought shows that the park field was not lost on the way.
    ClockFormat::instance().setUses24Hour(true);
    EXPECT_EQ(text(u"desk_page_subtitle"_s), u"Started 09:00 · ends 09:25"_s);
    EXPECT_EQ(text(u"session_countdown_caption"_s), u"left · ends 09:25"_s);
    EXPECT_EQ(parkField()->text(), u"half a thought"_s);
}

TEST_F(SessionPageTest, TheCountdownShrinksFromAnHourAndTheRingEmptiesAtTheEnd)
{
    start({}, 120, VorezMode::normal, false, u"Spanish"_s);
    showPage();
    EXPECT_EQ(text(u"desk_page_title"_s), u"Spanish"_s);
    const qint64 end = controller().activeSession()->expiresAt;
    struct Case
    {
        qint64 leftMs;
        QString countdown;
        int size;
        double progress;
    };
    // The session lasts 7200 seconds. An hour left is half the ring and still has three parts, so
    // it keeps size 52; one second less reads 59:59 and goes up to 64. Zero leaves an empty ring.
    for (const Case &c : {Case{7200'000, u"2:00:00"_s, 52, 1.0}, Case{3600'000, u"1:00:00"_s, 52, 0.5},
             Case{3599'000, u"59:59"_s, 64, 3599.0 / 7200}, Case{0, u"00:00"_s, 64, 0.0}}) {
        // Moves the clock to exactly leftMs before the end, wherever it stood: the first case
        // moves it by nothing, the second by an hour. The page is then refreshed directly, because
        // ticking the controller at zero would end the session and leave no ring to measure.
        clock->advance(end - c.leftMs - Clock::nowMs());
        page->refresh();
        settle();
        EXPECT_EQ(ring()->countdown(), c.countdown) << c.leftMs;
        EXPECT_EQ(ring()->countdownSize(), c.size) << c.leftMs;
        EXPECT_DOUBLE_EQ(ring()->painter().progress, c.progress) << c.leftMs;
        // The countdown fills its box with the card's surface, which holds only clear of the stroke.
        const QRectF box = find(u"session_countdown"_s)->geometry();
        const RingPainter stroke = ring()->painter();
        // The inset runs from the widget's edge to the middle of the stroke, so half the stroke
        // width more gives its inner edge, and one pixel is kept as a margin. All four corners of
        // the countdown's box must lie nearer the centre than this, or its filled background would
        // paint over the ring.
        const double clear = SessionRing::side / 2.0 - stroke.inset - stroke.strokeWidth / 2 - 1;
        for (const QPointF corner : {box.topLeft(), box.topRight(), box.bottomLeft(), box.bottomRight()})
            EXPECT_LT(QLineF(QPointF(SessionRing::side / 2.0, SessionRing::side / 2.0), corner).length(), clear)
                << c.leftMs;
    }
}

// A second's tick paints the countdown and no widget beneath it.
TEST_F(SessionPageTest, ASecondRepaintsTheCountdownAlone)
{
    start({}, 120);
    showPage();
    // Paints left over from showing the page must be done before counting starts, or they would be
    // charged to the tick.
    settle();
    QWidget *countdown = find(u"session_countdown"_s);
    PaintCounter own;
    PaintCounter beneath;
    countdown->installEventFilter(&own);
    // Goes up through all the ancestors to the window. A countdown without a filled background of
    // its own would make Qt paint those first, and the second count would rise.
    for (QWidget *widget = countdown->parentWidget(); widget; widget = widget->parentWidget())
        widget->installEventFilter(&beneath);
    pass(1000);
    settle();
    EXPECT_EQ(ring()->countdown(), u"1:59:59"_s);
    EXPECT_EQ(own.paints, 1);
    EXPECT_EQ(beneath.paints, 0);
}

TEST_F(SessionPageTest, TheRingDrawsTheTrackAndAnArcFromTwelveClockwise)
{
    const QColor track(0xFF, 0, 0);
    const QColor arc(0, 0, 0xFF);
    // The three points lie on the middle of the stroke, 144 px from the centre of a 300 px square,
    // at the start of the arc, a quarter of the way round and three quarters of the way round.
    const QPoint top(150, 6);
    const QPoint right(294, 150);
    const QPoint left(6, 150);
    struct Case
    {
        double progress;
        QColor atTop, atRight, atLeft;
    };
    // A share of 0.3 has passed the right point at 0.25 but not the left one at 0.75, while 0.8
    // has passed both. A share of 0 paints no arc even at the top, and 1.5 looks like a full
    // circle.
    for (const Case &c : {Case{0, track, track, track}, Case{0.3, arc, arc, track}, Case{0.8, arc, arc, arc},
             Case{1.5, arc, arc, arc}}) {
        QImage image(300, 300, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        RingPainter{c.progress, track, arc}.paint(painter, QSizeF(300, 300));
        painter.end();
        EXPECT_EQ(image.pixelColor(top), c.atTop) << c.progress;
        EXPECT_EQ(image.pixelColor(right), c.atRight) << c.progress;
        EXPECT_EQ(image.pixelColor(left), c.atLeft) << c.progress;
    }
    // At 300 px the circle is about 905 px long: half a pixel is a share of about 0.00055.
    struct Look
    {
        RingPainter drawn, next;
        bool same;
    };
    // A step of 0.0004 is about 0.36 px along the circle and counts as the same look; 0.0006 is
    // about 0.54 px and does not. Leaving 0 counts however small the step, since an arc appears
    // where there was none. Shares of 1.0 and 1.5 are both a full circle, and a change of either
    // colour is a new look.
    for (const Look &c : {Look{{0.5, track, arc}, {0.5004, track, arc}, true},
             Look{{0.5, track, arc}, {0.5006, track, arc}, false}, Look{{0, track, arc}, {0.00001, track, arc}, false},
             Look{{1.0, track, arc}, {1.5, track, arc}, true}, Look{{0.5, track, arc}, {0.5, Qt::black, arc}, false},
             Look{{0.5, track, arc}, {0.5, track, Qt::green}, false}})
        EXPECT_EQ(c.next.looksLike(c.drawn, QSizeF(300, 300)), c.same) << c.drawn.progress << " " << c.next.progress;
}

// What a ring picture shows after painting `ring`, on a transparent image of the widget's size.
QImage shown(RingPicture &picture, const RingPainter &ring, const QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    picture.paint(painter, ring, widget);
    return image;
}

// The largest difference of one channel between two images of one size.
int mostDifferent(const QImage &a, const QImage &b)
{
    int most = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // Alpha is compared as well, because the images start out transparent and a part that
            // was cleared but not drawn again would differ there.
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return most;
}

TEST_F(SessionPageTest, TheRingDrawsAgainOnlyAroundTheArcsEnd)
{
    QWidget widget;
    widget.setFixedSize(SessionRing::side, SessionRing::side);
    const QColor track(0xFF, 0, 0);
    const QColor arc(0, 0, 0xFF);
    // Qt strokes an arc's last quarter as an approximate curve that depends on where the arc ends, so
    // parts drawn at different times may disagree at the stroke's edge by a fraction of a pixel's
    // cover; a part left stale or wrongly cleared differs by a whole colour.
    constexpr int edgeTolerance = 96;
    // What the next ring makes stale: nothing, a small area around the arc's end, or the whole
    // widget.
    enum class Stale { none, end, whole };
    struct Case
    {
        RingPainter drawn, next;
        Stale stale;
    };
    // A step of 0.001 is about 0.9 px, enough to redraw the end. The pair 0.249 and 0.252 crosses
    // the quarter, and 0.999 to 1.0 closes the circle, yet both stay local. A jump of 0.1, the
    // first appearance of an arc and a new track colour each need the whole ring.
    for (const Case &c : {Case{{0.5, track, arc}, {0.5004, track, arc}, Stale::none},
             Case{{0.5, track, arc}, {0.501, track, arc}, Stale::end},
             Case{{0.249, track, arc}, {0.252, track, arc}, Stale::end},
             Case{{0.999, track, arc}, {1.0, track, arc}, Stale::end},
             Case{{0.5, track, arc}, {0.6, track, arc}, Stale::whole},
             Case{{0, track, arc}, {0.001, track, arc}, Stale::whole},
             Case{{0.5, track, arc}, {0.501, Qt::black, arc}, Stale::whole}}) {
        RingPicture picture;
        // A picture that has painted nothing yet has nothing to keep, so the whole widget is
        // stale. The paint that follows gives it the ring from which the next stale area is worked
        // out.
        EXPECT_EQ(picture.staleArea(c.drawn, widget), widget.rect());
        shown(picture, c.drawn, widget);
        const QRect stale = picture.staleArea(c.next, widget);
        if (c.stale == Stale::none) {
            EXPECT_TRUE(stale.isEmpty()) << c.next.progress;
            continue;
        }
        if (c.stale == Stale::whole)
            EXPECT_EQ(stale, widget.rect()) << c.next.progress;
        else
            EXPECT_TRUE(stale.width() <= 40 && stale.height() <= 40) << c.next.progress;
        // The same ring is painted by the picture with a past and by one without. If the stale
        // area had been too small, remains of the older arc would show as a large difference
        // between the two.
        RingPicture fresh;
        EXPECT_LE(mostDifferent(shown(picture, c.next, widget), shown(fresh, c.next, widget)), edgeTolerance)
            << c.next.progress;
    }

    // A stretch of a session's small steps, across a quarter, leaves the picture one drawing makes.
    RingPicture stepped;
    RingPainter ring{0.2, track, arc};
    // 200 steps of 0.001 take the share from 0.2 to 0.4, past the quarter at 0.25. Small faults
    // that one step hides within the tolerance could add up here, as they could over a long
    // session.
    for (int step = 0; step < 200; ++step) {
        ring.progress += 0.001;
        shown(stepped, ring, widget);
    }
    RingPicture fresh;
    EXPECT_LE(mostDifferent(shown(stepped, ring, widget), shown(fresh, ring, widget)), edgeTolerance);
}

// As the seconds go by, the ring repaints the few pixels where its arc ends.
TEST_F(SessionPageTest, TheRunningRingRepaintsAroundTheArcsEnd)
{
    start({}, 120);
    showPage();
    settle();
    PaintCounter counter;
    ring()->installEventFilter(&counter);
    // Five seconds of 7200 move the arc's end by about 0.63 px on a 300 px ring, just over the
    // half pixel that makes a new look. A single second moves it by about 0.13 px, so the ring
    // would have no cause to repaint.
    pass(5000);
    settle();
    ASSERT_GE(counter.paints, 1);
    EXPECT_LE(counter.painted.boundingRect().width(), 40);
    EXPECT_LE(counter.painted.boundingRect().height(), 40);
}

// Around the ring, inside its square, the card's own surface shows, in both themes and after the
// ring has repainted only around its arc's end.
TEST_F(SessionPageTest, TheRingLiesOnItsCardsSurface)
{
    start({}, 120);
    showPage();
    settle();
    const RingPainter &stroke = ring()->painter();
    // Here half the stroke width is added, which gives the outer edge of the stroke. Beyond this
    // radius nothing of the ring may show.
    const double reach = SessionRing::side / 2.0 - stroke.inset + stroke.strokeWidth / 2;
    for (const bool dark : {true, false}) {
        AppColors::setDark(dark);
        settle();
        // Exactly one colour is expected around the ring, the card's surface. It is checked after
        // the full repaint that the theme brings and again after five seconds, when only the arc's
        // end has been drawn anew.
        EXPECT_EQ(coloursAroundRing(*page, *ring(), reach), QList<QRgb>{Desk::surface().rgba()}) << dark;
        pass(5000);
        settle();
        EXPECT_EQ(coloursAroundRing(*page, *ring(), reach), QList<QRgb>{Desk::surface().rgba()}) << dark;
        saveScreenshot(*navigator, dark ? u"session_page_dark"_s : u"session_page_light"_s);
    }
}

TEST_F(SessionPageTest, AStrictSessionThatBlocksEverythingHasNoWayOut)
{
    // The mode called force in the code is the one the page shows as "Strict". The last argument
    // blocks all programs, which changes the pill and the message about blocked programs.
    start({}, 25, VorezMode::force, true);
    showPage();
    const QString end = deskClock(controller().activeSession()->expiresAt);
    EXPECT_EQ(find<DeskPill>(u"session_blocking_pill"_s)->label(), u"Everything is blocked"_s);
    EXPECT_EQ(find<DeskPill>(u"session_strict_pill"_s)->label(), u"Strict"_s);
    EXPECT_EQ(find(u"session_end"_s), nullptr);
    EXPECT_NE(find(u"session_mini_timer"_s), nullptr);
    EXPECT_EQ(text(u"session_note"_s),
        u"Strict mode: locked until "_s + end + u". Closing this window keeps the session running in the tray."_s);
    EXPECT_EQ(text(u"session_blocked_message"_s), u"Every program except Stellwick is blocked."_s);
}

TEST_F(SessionPageTest, BlockedProgramsShowTodaysAttemptsAndTheirOwnUnlockTimes)
{
    const QList<AppInfo> apps = controller().apps();
    ASSERT_GE(apps.size(), 2);
    const AppInfo &first = apps[0];
    const AppInfo &added = apps[1];
    // The second package matches no known app, so its row must show the package name itself.
    start({first.packageName, u"mystery-tool"_s}, 25);
    awaitOrFail(controller().recordBlockedAttempt(first.name, first.packageName));
    awaitOrFail(controller().recordBlockedAttempt(first.name, first.packageName));
    showPage();
    // Equal end times: locks, not countdowns.
    EXPECT_EQ(rowTexts(rows(), u"session_blocked_name"_s), (QStringList{first.name, u"mystery-tool"_s}));
    EXPECT_EQ(rowTexts(rows(), u"session_blocked_attempts"_s),
        (QStringList{u"Stopped 2 times today"_s, u"Not opened today"_s}));
    for (const BlockedListRow *row : rows())
        EXPECT_EQ(row->trailing(), BlockedListRow::Trailing::lock);
    EXPECT_FALSE(find(u"session_blocked_message"_s)->isVisible());

    // A program added for 10 minutes unlocks before the others.
    ASSERT_TRUE(awaitOrFail(controller().addAppsToSession({added.packageName}, 10)));
    awaitOrFail(controller().recordBlockedAttempt(added.name, added.packageName));
    page->refresh();
    EXPECT_EQ(rowTexts(rows(), u"session_blocked_name"_s), (QStringList{added.name, first.name, u"mystery-tool"_s}));
    EXPECT_EQ(rowTexts(rows(), u"session_blocked_attempts"_s),
        (QStringList{u"Stopped once today"_s, u"Stopped 2 times today"_s, u"Not opened today"_s}));
    QStringList countdowns;
    for (const BlockedListRow *row : rows()) {
        EXPECT_EQ(row->trailing(), BlockedListRow::Trailing::countdown);
        countdowns.append(row->findChild<TabularLabel *>(u"session_blocked_countdown"_s)->text());
    }
    EXPECT_EQ(countdowns, (QStringList{u"10:00"_s, u"25:00"_s, u"25:00"_s}));

    // After 10 minutes and half a second the others have 14:59.5 left and show 15:00, so a started
    // second is counted as whole. The added program has run out, and its row drops to the bottom
    // as unlocked.
    pass(10 * minuteMs + 500);
    // The rows are looked up again after the time has passed, since the pointers from before may
    // belong to widgets that the page has replaced.
    const QList<BlockedListRow *> after = rows();
    EXPECT_EQ(rowTexts(after, u"session_blocked_name"_s), (QStringList{first.name, u"mystery-tool"_s, added.name}));
    ASSERT_EQ(after.size(), 3);
    EXPECT_EQ(after[0]->findChild<TabularLabel *>(u"session_blocked_countdown"_s)->text(), u"15:00"_s);
    EXPECT_EQ(after[2]->trailing(), BlockedListRow::Trailing::unlocked);
    EXPECT_TRUE(after[2]->findChild<QLabel *>(u"session_blocked_unlocked"_s)->isVisible());
    EXPECT_EQ(after[2]->findChild<QLabel *>(u"session_blocked_unlocked"_s)->text(), u"Unlocked"_s);
}

TEST_F(SessionPageTest, EndingEarlyTakesTheQuestionAndASolvedPuzzle)
{
    start({}, 25);
    showPage();
    // Follows the whole way from the end button through the question to the puzzle. The result is
    // null if some other screen came up, so callers check it before use.
    const auto openPuzzle = [this]() -> MicroChallengeScreen * {
        find<DeskButton>(u"session_end"_s)->click();
        EXPECT_EQ(navigator->topRoute()->content()->objectName(), u"end_session_dialog"_s);
        EXPECT_EQ(text(u"end_session_title"_s), u"End the session early?"_s);
        find<QAbstractButton>(u"end_session_solve"_s)->click();
        settle();
        return qobject_cast<MicroChallengeScreen *>(navigator->topRoute()->content());
    };
    const auto leavePuzzle = [this](MicroChallengeScreen *screen) {
        screen->findChild<QAbstractButton *>(u"micro_result_close"_s)->click();
        settle();
        // Closing the puzzle may set off work that finishes later, such as ending the session. It
        // is drained so that the controller can be read straight after.
        drain();
    };

    // First the way back: keeping the session closes the dialog, leaves the page as the only route
    // and changes nothing about the session.
    find<DeskButton>(u"session_end"_s)->click();
    find<QAbstractButton>(u"end_session_keep"_s)->click();
    settle();
    EXPECT_EQ(navigator->routes().size(), 1);
    EXPECT_TRUE(controller().isSessionActive());

    MicroChallengeScreen *failed = openPuzzle();
    ASSERT_NE(failed, nullptr);
    solveMicroChallenge(failed->run(), 0);
    leavePuzzle(failed);
    EXPECT_TRUE(controller().isSessionActive()) << "an unsolved puzzle leaves the session running";

    MicroChallengeScreen *solved = openPuzzle();
    ASSERT_NE(solved, nullptr);
    solveMicroChallenge(solved->run(), 3);
    leavePuzzle(solved);
    EXPECT_FALSE(controller().activeSession().has_value());
    ASSERT_FALSE(controller().stats().sessionHistory.isEmpty());
    EXPECT_FALSE(controller().stats().sessionHistory.first().completed) << "ended early, not completed";
}

TEST_F(SessionPageTest, APuzzleSolvedAfterTheSessionEndedEndsNothing)
{
    start({}, 25);
    showPage();
    find<DeskButton>(u"session_end"_s)->click();
    find<QAbstractButton>(u"end_session_solve"_s)->click();
    settle();
    auto *screen = qobject_cast<MicroChallengeScreen *>(navigator->topRoute()->content());
    ASSERT_NE(screen, nullptr);

    // The session runs out while the puzzle is still open, so it ends as completed before there is
    // a result.
    pass(25 * minuteMs);
    drain();
    ASSERT_FALSE(controller().isSessionActive());
    // Counted after the normal end and before the puzzle is solved. The late result must neither
    // add a second entry nor turn the completed one into an early end.
    const qsizetype history = controller().stats().sessionHistory.size();
    solveMicroChallenge(screen->run(), 3);
    screen->findChild<QAbstractButton *>(u"micro_result_close"_s)->click();
    settle();
    drain();
    EXPECT_EQ(controller().stats().sessionHistory.size(), history);
    EXPECT_TRUE(controller().stats().sessionHistory.first().completed);
}

TEST_F(SessionPageTest, ParkingSavesTheTrimmedTextAsANoteOfTheSession)
{
    start({}, 25);
    showPage();
    ParkThoughtCard *card = parkCard();
    // Showing the page may already have put the focus in the field. It is taken away first, so
    // that focusParkField has something to prove.
    parkField()->clearFocus();
    ASSERT_FALSE(parkField()->hasFocus());
    page->focusParkField();
    EXPECT_TRUE(parkField()->hasFocus());
    EXPECT_TRUE(parkField()->isEnabled());
    EXPECT_TRUE(parkField()->placeholderText().endsWith(u"…"_s));

    parkField()->setText(u"   "_s);
    awaitOrFail(card->park());
    EXPECT_TRUE(parkedNotes().isEmpty()) << "only blanks park nothing";

    parkField()->setText(u"  Email Sam about the slides "_s);
    awaitOrFail(card->park());
    const QList<Note> notes = parkedNotes();
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes.first().body, u"Email Sam about the slides"_s);
    EXPECT_EQ(notes.first().origin, NoteOrigin::sessionCapture);
    EXPECT_EQ(notes.first().session, NoteSessionLink::fromSession(*controller().activeSession()));
    EXPECT_TRUE(parkField()->text().isEmpty());
    EXPECT_FALSE(card->saving());
    EXPECT_TRUE(parkField()->hasFocus());
    EXPECT_EQ(parkedTexts(), (QStringList{u"Email Sam about the slides"_s}));

    // Return in the field parks as well.
    QTest::keyClicks(parkField(), u"Water the plants"_s);
    // The key press gives the test nothing to await, so it polls, first for the saved note and
    // then for the emptied field, which may be cleared a little after the note appears.
    QTest::keyClick(parkField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([] { return parkedNotes().size() == 2; }));
    EXPECT_TRUE(waitUntil([this] { return parkField()->text().isEmpty(); }));
}

TEST_F(SessionPageTest, ParkedNotesListFiveAndCountTheRest)
{
    start({}, 25);
    showPage();
    saveNote(u"Manual"_s, u"not parked"_s, NoteOrigin::manual);
    for (int index = 1; index <= 7; ++index) {
        // Every note gets its own second, so the order in the list follows from the times and does
        // not depend on how ties are broken.
        clock->advance(1000);
        // The second note has no title and must be listed by its body. The third is a distraction
        // and still counts as parked, while the manual note before the loop does not. Of seven
        // parked notes five are listed, oldest first, and two are counted.
        const bool untitled = index == 2;
        saveNote(untitled ? QString() : u"Thought %1"_s.arg(index), u"Body of thought %1"_s.arg(index),
            index == 3 ? NoteOrigin::distraction : NoteOrigin::sessionCapture);
    }
    EXPECT_EQ(parkedTexts(),
        (QStringList{u"Thought 1"_s, u"Body of thought 2"_s, u"Thought 3"_s, u"Thought 4"_s, u"Thought 5"_s}));
    EXPECT_EQ(text(u"session_parked_more"_s), u"and 2 more in Notes"_s);
    EXPECT_TRUE(find(u"session_parked_more"_s)->isVisible());
}

TEST_F(SessionPageTest, ParkingWaitsForTheNotesAndKeepsTheTextWhenTheDiskIsFull)
{
    start({}, 25);
    showPage();
    auto *button = find<QAbstractButton>(u"session_park_button"_s);
    // Closing the notes under the open page puts it back into the loading state, so the field and
    // the button must follow a change of status and not just the status at the start.
    awaitOrFail(controller().notes().close());
    EXPECT_FALSE(parkField()->isEnabled());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(parkField()->placeholderText(), u"Notes are loading…"_s);

    awaitOrFail(controller().ensureNotesOpen());
    ASSERT_EQ(controller().notes().status(), NotesStatus::ready);
    EXPECT_TRUE(parkField()->isEnabled());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->toolTip(), u"Park it"_s);

    NotesFileSystem::setFaultForTests([](NotesFileSystem::Operation operation, const QString &) {
        // Writes alone fail, with the error for a full disk; zero lets other operations through.
        // The save then fails for a reason the page can name, and the text must stay in the field
        // so that the thought is not lost.
        return operation == NotesFileSystem::Operation::write ? ENOSPC : 0;
    });
    parkField()->setText(u"Book the dentist"_s);
    awaitOrFail(parkCard()->park());
    EXPECT_EQ(navigator->currentSnackBarText(), u"Couldn't save the note. Your disk may be full."_s);
    EXPECT_EQ(parkField()->text(), u"Book the dentist"_s);
    EXPECT_FALSE(parkCard()->saving());
}

TEST_F(SessionPageTest, ANewEndOrThemeRebuildsTheFrameAndKeepsTheParkFieldsText)
{
    start({}, 25);
    showPage();
    parkField()->setText(u"half a thought"_s);
    // 40 minutes reach beyond the session's own 25, so the page has to show a later end. The
    // user's half-typed text must come through that rebuild.
    ASSERT_TRUE(awaitOrFail(controller().addAppsToSession({u"mystery-tool"_s}, 40)));
    const QString end = deskClock(controller().activeSession()->expiresAt);
    EXPECT_TRUE(text(u"desk_page_subtitle"_s).endsWith(u" · ends "_s + end));
    EXPECT_EQ(parkField()->text(), u"half a thought"_s);
    EXPECT_TRUE(parkField()->isVisible());
    // One ring means that the old frame was really removed and is not lying hidden beneath the new
    // one.
    EXPECT_EQ(page->findChildren<SessionRing *>().size(), 1);

    EXPECT_EQ(find<DeskPill>(u"session_blocking_pill"_s)->labelColor(), QColor::fromRgba(0xFF34D399));
    // The label's colour is read right after the switch, with no events processed in between, so
    // the page has to take on the theme at once.
    AppColors::setDark(false);
    EXPECT_EQ(find<DeskPill>(u"session_blocking_pill"_s)->labelColor(), QColor::fromRgba(0xFF047857));
    EXPECT_EQ(parkField()->text(), u"half a thought"_s);

    awaitOrFail(controller().emergencyExitSession());
    EXPECT_EQ(find(u"session_ring"_s), nullptr) << "without a session the page is empty";
}

TEST(SessionTitle, TopicElseTheActivitysName)
{
    VorezSession session;
    for (const auto &[activity, name] : {std::pair{VorezActivityType::aiLearning, u"Learning"_s},
             {VorezActivityType::brainTraining, u"Brain training"_s}, {VorezActivityType::deepWork, u"Deep work"_s},
             {VorezActivityType::silentVorez, u"Silent vorez"_s}}) {
        session.activityType = activity;
        session.learningTopic = std::nullopt;
        EXPECT_EQ(sessionTitle(session), name);
        // An empty topic counts as no topic, just like a missing one; otherwise the title would be
        // blank.
        session.learningTopic = QString();
        EXPECT_EQ(sessionTitle(session), name);
        session.learningTopic = u"Rust traits"_s;
        EXPECT_EQ(sessionTitle(session), u"Rust traits"_s);
    }
}

TEST(BlockedAttemptsText, CountsInWords)
{
    // Zero and one have wordings of their own, and from two on the number is written out. The case
    // of 31 checks that numbers ending in one are not taken for a single attempt.
    for (const auto &[attempts, text] : {std::pair{0, u"Not opened today"_s}, {1, u"Stopped once today"_s},
             {2, u"Stopped 2 times today"_s}, {31, u"Stopped 31 times today"_s}})
        EXPECT_EQ(blockedAttemptsText(attempts), text) << attempts;
}

} // namespace
