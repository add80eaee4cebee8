/*
 * Runs an endless vertical feed of games, one live page at a time with a preview on either side.
 * m_feed maps page numbers to positions in the game pool and grows on demand; m_results holds the
 * result of each finished page. Wheel, keys and drags all end in goToPage(), which turns the page
 * only when the current one is finished. A completed game comes back through onGameComplete(), and
 * showCurrentPage() then replaces it with the result card. That method rebuilds all pages from the
 * state, so the state has to be changed before it is called.
 */
#include "screens/feed/stellwick_feed_screen.h"

#include "games/levels/level_random.h"
#include "games/views/game_kit/game_registry.h"
#include "navigation/navigator.h"
#include "screens/feed/feed_game_pool.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "ui/themed_color.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/icon_view.h"

#include <algorithm>
#include <cmath>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace {

constexpr char16_t feedReplayGlyph = 0xe042;
constexpr char16_t feedSwipeUpGlyph = 0xe5ce;
// A drag this far up or down turns the page.
constexpr double feedSwipeDistance = 60;
// Room for the close button and the pill above the pages.
constexpr int feedHeaderHeight = 56;

DeskTextLabel *feedLabel(const QString &text, const QFont &font, std::function<QColor()> color)
{
    auto *label = new DeskTextLabel(text, font, std::move(color));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// The game's glyph in a circle tinted with its colour, its code and its name: what a page shows
// before its game can be played.
QWidget *feedPreview(const FeedGame &game)
{
    auto *preview = new QWidget;
    auto *column = new QVBoxLayout(preview);
    column->setSpacing(10);
    column->addStretch(1);
    const QColor accent = QColor::fromRgba(game.accent);
    column->addWidget(new IconView(game.glyph, 56, accent), 0, Qt::AlignHCenter);
    column->addWidget(feedLabel(game.code, Fonts::text(12, 800, 2), [accent] { return accent; }));
    column->addWidget(feedLabel(game.name, Fonts::text(28, 800), &Desk::text));
    column->addStretch(1);
    return preview;
}

} // namespace

// "<played> played • +<total> XP" with a brain glyph, in the top right corner.
class FeedPill final : public QWidget
{
public:
    FeedPill()
    {
        setObjectName(u"feed_pill"_s);
        setFont(Fonts::text(13, 700));
    }

    QString text() const { return m_text; }
    // No layout manages the pill, so it resizes itself here. Its right edge moves with the new
    // width until placePages() puts it back.
    void setText(const QString &text)
    {
        m_text = text;
        resize(sizeHint());
        update();
    }
    QSize sizeHint() const override
    {
        // The text starts at 36 and its box is 46 narrower than the pill. A text 120.3 wide gives
        // 121 + 50 = 171, so the box is 125: 4 to spare, and 10 free on the right.
        return {int(std::ceil(QFontMetricsF(font()).horizontalAdvance(m_text))) + 50, 34};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::overlay(0.10));
        painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        MaterialIcons::paint(painter, QRectF(12, 0, 18, height()), MaterialIcons::psychology, 18, Desk::text());
        painter.setPen(Desk::text());
        painter.setFont(font());
        painter.drawText(QRectF(36, 0, width() - 46, height()), Qt::AlignVCenter | Qt::AlignLeft, m_text);
    }

private:
    QString m_text;
};

// Without a random source a seeded one is made. The first entry of m_feed must exist before
// showCurrentPage(), because gameAt() compares each new game with the last one.
StellwickFeedScreen::StellwickFeedScreen(
    VorezController &controller, std::unique_ptr<LevelRandom> random, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_random(random ? std::move(random) : std::make_unique<SeededLevelRandom>())
    , m_close(new QPushButton)
    , m_pill(new FeedPill)
{
    setObjectName(u"stellwick_feed"_s);
    setFocusPolicy(Qt::StrongFocus);
    // The first page's game is drawn from all seven.
    m_feed.append(m_random->below(int(feedGamePool().size())));

    QPushButton *close = m_close;
    close->setParent(this);
    close->setObjectName(u"feed_close"_s);
    close->setFixedSize(40, 40);
    close->setFlat(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setFont(Fonts::icons(24));
    close->setText(QString(QChar(MaterialIcons::close)));
    close->setAccessibleName(u"Close"_s);
    // The colour is written into the style sheet as text, so the sheet has to be set again
    // whenever the theme changes.
    const auto paintClose = [close] {
        close->setStyleSheet(
            u"QPushButton { border: none; background: transparent; color: %1; }"_s.arg(Desk::text().name()));
    };
    paintClose();
    connect(&AppColors::instance(), &AppColors::changed, this, paintClose);
    connect(close, &QPushButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->pop();
    });
    m_pill->setParent(this);
    showCurrentPage();
}

// Defaulted here, where the random source and FeedPill are complete types.
StellwickFeedScreen::~StellwickFeedScreen() = default;

// Draws games up to the asked page and keeps them, so paging back finds the same game. Each draw
// leaves out the game before it: after index 3 the candidates are 0, 1, 2, 4, 5 and 6, and a draw
// of 3 gives index 4. The page must not be negative. The result refers to the static pool, so it
// stays valid while m_feed grows.
const FeedGame &StellwickFeedScreen::gameAt(int page)
{
    const QList<FeedGame> &pool = feedGamePool();
    while (m_feed.size() <= page) {
        QList<int> candidates;
        for (int index = 0; index < pool.size(); ++index) {
            if (pool[index].code != pool[m_feed.last()].code)
                candidates.append(index);
        }
        m_feed.append(candidates[m_random->below(int(candidates.size()))]);
    }
    return pool[m_feed[page]];
}

// Returns false and changes nothing for a negative page, the current one or an unfinished game.
// There is no upper limit, since gameAt() extends the feed.
bool StellwickFeedScreen::goToPage(int page)
{
    if (page < 0 || page == m_current || !isCurrentFinished())
        return false;
    m_current = page;
    showCurrentPage();
    return true;
}

// Moves the held XP into the bank before the result is erased, so the total never drops on a
// replay: with 25 held and 30 earned next, it goes from 25 to 55. Without a held result the page
// just starts over.
void StellwickFeedScreen::playAgain()
{
    const auto held = m_results.constFind(m_current);
    if (held != m_results.cend()) {
        m_bankedXp += held->xpEarned;
        m_results.erase(held);
    }
    // A page missing from the map starts at 0, so its first replay becomes 1.
    m_attempts[m_current] += 1;
    showCurrentPage();
}

int StellwickFeedScreen::totalXp() const
{
    int total = m_bankedXp;
    for (const CognitiveGameResult &result : m_results)
        total += result.xpEarned;
    return total;
}

QString StellwickFeedScreen::pillText() const
{
    return m_pill->text();
}

void StellwickFeedScreen::showCurrentPage()
{
    for (QWidget *old : {m_pageView.data(), m_previewAbove.data(), m_previewBelow.data()}) {
        // The view may be the game that is calling back right now.
        if (old) {
            // deleteLater() acts once control is back in the event loop, so the old page is hidden
            // now to keep it from showing behind the new one.
            old->hide();
            old->deleteLater();
        }
    }
    m_pageView = m_results.contains(m_current) ? buildCompletedCard(m_current) : buildGame(m_current);
    m_previewAbove = m_current > 0 ? feedPreview(gameAt(m_current - 1)) : nullptr;
    // Asking for the next page also draws its game, so the preview and the page that follows it
    // agree.
    m_previewBelow = feedPreview(gameAt(m_current + 1));
    if (m_previewAbove)
        m_previewAbove->setObjectName(u"feed_preview_above"_s);
    m_previewBelow->setObjectName(u"feed_preview_below"_s);
    for (QWidget *page : {m_pageView.data(), m_previewAbove.data(), m_previewBelow.data()}) {
        if (page) {
            // setParent() leaves a widget hidden, so show() has to come after it.
            page->setParent(this);
            page->show();
        }
    }
    m_dragOffset = 0;
    // The text sets the pill's width, which placePages() needs to align it on the right.
    m_pill->setText(u"%1 played \u2022 +%2 XP"_s.arg(played()).arg(totalXp()));
    placePages();
}

QWidget *StellwickFeedScreen::buildGame(int page)
{
    const FeedGame &game = gameAt(page);
    GameParams params;
    params.controller = &m_controller;
    params.embedded = true;
    params.count = game.count;
    const QPointer<StellwickFeedScreen> self(this);
    // The page number is captured by value, so the result is filed under the page that was played,
    // even if another one is current by then.
    params.onComplete = [self, page](const CognitiveGameResult &result) {
        if (self)
            self->onGameComplete(page, result);
    };
    QWidget *view = GameRegistry::create(game.type, params);
    // A game without a view shows what it is and nothing to play.
    if (!view)
        return feedPreview(game);
    // The name changes with each replay: page 2 is feed-game-2-0 at first and feed-game-2-1 after
    // one replay.
    view->setObjectName(u"feed-game-%1-%2"_s.arg(page).arg(m_attempts.value(page)));
    return view;
}

// The page must have a result, because operator[] on the map would otherwise insert an empty one.
// The reference is used just while the card is built; the labels get their own texts.
QWidget *StellwickFeedScreen::buildCompletedCard(int page)
{
    const FeedGame &game = gameAt(page);
    const CognitiveGameResult &result = m_results[page];
    const QColor accent = QColor::fromRgba(game.accent);
    const auto accentColor = [rgba = game.accent] { return AppColors::ink(rgba); };
    auto *card = new QWidget;
    card->setObjectName(u"feed_result_card"_s);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(28, 0, 28, 28);
    column->setSpacing(12);
    column->addStretch(1);
    column->addWidget(new IconView(game.glyph, 40, accent), 0, Qt::AlignHCenter);
    column->addWidget(feedLabel(game.name, Fonts::text(18, 700), &Desk::text));
    auto *score = feedLabel(QString::number(result.score), Fonts::text(56, 800), accentColor);
    score->setObjectName(u"feed_result_score"_s);
    column->addWidget(score);
    // Accuracy is a fraction, shown as a whole percentage: 0.876 becomes 88%.
    auto *line = feedLabel(u"%1% accuracy \u2022 +%2 XP"_s.arg(std::lround(result.accuracy * 100)).arg(result.xpEarned),
        Fonts::text(15, 600), &Desk::mutedText);
    line->setObjectName(u"feed_result_line"_s);
    column->addWidget(line);
    auto *insight = feedLabel(result.insight, Fonts::text(14), &Desk::mutedText);
    insight->setObjectName(u"feed_result_insight"_s);
    column->addWidget(insight);
    auto *again = new QPushButton(u"Play again"_s);
    again->setObjectName(u"feed_play_again"_s);
    again->setCursor(Qt::PointingHandCursor);
    again->setFont(Fonts::text(15, 700));
    // The sheet names no text colour, as ThemedColor supplies it through the palette below.
    again->setStyleSheet(u"QPushButton { border: 1.5px solid %1; border-radius: 14px; padding: 10px 22px; "
                         u"background: transparent; }"_s.arg(accent.name()));
    ThemedColor::follow(again, QPalette::ButtonText, accentColor);
    // The click destroys the card that holds this button. That works because showCurrentPage()
    // deletes it later, after the signal has returned.
    connect(again, &QPushButton::clicked, this, &StellwickFeedScreen::playAgain);
    auto *againRow = new QHBoxLayout;
    againRow->addStretch(1);
    againRow->addWidget(new IconView(feedReplayGlyph, 20, accent));
    againRow->addWidget(again);
    againRow->addStretch(1);
    column->addLayout(againRow);
    column->addStretch(1);
    column->addWidget(new IconView(feedSwipeUpGlyph, 28, Desk::mutedText()), 0, Qt::AlignHCenter);
    column->addWidget(feedLabel(u"Swipe up for the next game"_s, Fonts::text(13, 600), &Desk::mutedText));
    return card;
}

void StellwickFeedScreen::onGameComplete(int page, const CognitiveGameResult &result)
{
    m_results.insert(page, result);
    // A result for another page is stored without a rebuild, which would restart the game now on
    // screen.
    if (page == m_current)
        showCurrentPage();
}

// Stacks the three pages below the header, shifted by the drag. At a height of 800 the area is 744
// tall: at rest the page is at 56, the one above at -688 and the one below at 800. A drag of -100
// puts the page at -44 and the next at 700.
void StellwickFeedScreen::placePages()
{
    const QRect area(0, feedHeaderHeight, width(), std::max(0, height() - feedHeaderHeight));
    const QRect shown = area.translated(0, m_dragOffset);
    if (m_pageView)
        m_pageView->setGeometry(shown);
    if (m_previewAbove)
        m_previewAbove->setGeometry(shown.translated(0, -area.height()));
    if (m_previewBelow)
        m_previewBelow->setGeometry(shown.translated(0, area.height()));
    m_close->move(12, 10);
    m_pill->move(width() - m_pill->width() - 16, 13);
    // Newly parented pages lie on top of older children, and a drag moves them into the header, so
    // both controls are raised each time.
    m_close->raise();
    m_pill->raise();
}

void StellwickFeedScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placePages();
}

void StellwickFeedScreen::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), AppColors::pick(0xFF080D1A, 0xFFF8FAFC));
}

// One event turns at most one page, whatever its delta; a negative delta goes forward. The event
// is accepted even when no page turns, so it does not reach the parent.
void StellwickFeedScreen::wheelEvent(QWheelEvent *event)
{
    const int dy = event->angleDelta().y();
    if (dy != 0)
        goToPage(m_current + (dy < 0 ? 1 : -1));
    event->accept();
}

void StellwickFeedScreen::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Down || event->key() == Qt::Key_PageDown)
        goToPage(m_current + 1);
    else if (event->key() == Qt::Key_Up || event->key() == Qt::Key_PageUp)
        goToPage(m_current - 1);
    else
        QWidget::keyPressEvent(event);
}

// The start is noted even during an unfinished game; moving and goToPage() check that themselves.
void StellwickFeedScreen::mousePressEvent(QMouseEvent *event)
{
    m_pressY = event->position().y();
}

void StellwickFeedScreen::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressY || !isCurrentFinished())
        return;
    // The page follows the finger, towards a neighbour that exists.
    const int height = std::max(0, this->height() - feedHeaderHeight);
    // The drag stops at one page height, so -900 is held at -744 in an area of 744. On the first
    // page the upper limit is 0, as there is nothing above.
    m_dragOffset = std::clamp(int(event->position().y() - *m_pressY), -height, m_previewAbove ? height : 0);
    placePages();
}

void StellwickFeedScreen::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressY)
        return;
    const double dy = event->position().y() - *m_pressY;
    m_pressY.reset();
    // The page snaps back before any turn, so a short drag or a refused turn leaves it in place. A
    // distance of exactly 60 already counts as a swipe, 59 does not.
    m_dragOffset = 0;
    placePages();
    // Dragging up shows the next game, down the one before.
    if (dy <= -feedSwipeDistance)
        goToPage(m_current + 1);
    else if (dy >= feedSwipeDistance)
        goToPage(m_current - 1);
}
