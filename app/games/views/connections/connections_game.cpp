/*
 * Shows the daily word-grouping puzzle: sixteen tiles, four rows for solved groups, and a result
 * to copy. The rules and the progress live in m_run; button presses change it and then call
 * refresh(), which redraws the widgets from m_run and a few flags. loadDailyState() leaves the
 * loading page for either the board or the played page. Once the run is complete, finish() ends
 * it, starts the recording, stores the day and switches the board to its finished view.
 */
#include "games/views/connections/connections_game.h"

#include "clock.h"
#include "clock_timer.h"
#include "games/views/game_kit/close_game.h"
#include "games/views/game_kit/game_fade.h"
#include "games/views/game_kit/game_glyphs.h"
#include "games/views/game_kit/game_kit_widgets.h"
#include "navigation/navigator.h"
#include "state/guarded_task.h"
#include "state/vorez_controller.h"
#include "storage/settings_store.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/glyph_icon.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr QRgb connectionsPurple = 0xFFA855F7;
constexpr QRgb connectionsAmber = 0xFFFBBF24;
// Indexed by the group's place in the puzzle, not by the order of solving, so a group has the same
// colour whenever it is found.
constexpr QRgb connectionsGroupColors[4] = {0xFFFBBF24, 0xFF10B981, 0xFF3B82F6, 0xFFA855F7};

// The key becomes the object name, by which a widget can be found or styled. Word wrap lets long
// group lines break instead of widening the page.
QLabel *connectionsLabel(const QString &key, const QString &text, const QFont &font, const QColor &color)
{
    QLabel *label = gameLabel(text, font, color);
    label->setObjectName(key);
    label->setWordWrap(true);
    return label;
}

QPushButton *connectionsButton(const QString &text, const QString &key, QColor fill)
{
    auto *button = new QPushButton(text);
    button->setObjectName(key);
    button->setFont(Fonts::text(14, 700));
    button->setMinimumHeight(44);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(u"QPushButton { color: white; background: %1; border-radius: 12px; padding: 6px 14px; }"
                          "QPushButton:disabled { background: %2; }"_s.arg(
                              fill.name(QColor::HexArgb), AppColors::overlay(0.12).name(QColor::HexArgb)));
    return button;
}

// Drops the int result, which gives guarded() a Task<void> like the one finish() returns. The task
// is taken by value, so the coroutine keeps it alive until it is done.
QCoro::Task<void> awaitConnectionsRecording(QCoro::Task<int> recording)
{
    co_await std::move(recording);
}

} // namespace

// params.controller must not be null, as it is dereferenced here and kept as a reference. The day
// is fixed when the widget is built: loadDailyState() and finish() both take the key from m_run,
// so a game played past midnight still counts for the day it began.
ConnectionsGame::ConnectionsGame(const GameParams &params, QWidget *parent)
    : QWidget(parent)
    , m_controller(*params.controller)
    , m_run(Clock::today())
{
    setObjectName(u"connections_game"_s);
    setAutoFillBackground(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(12);
    column->addWidget(buildTitleBar());

    auto *stackHost = new QWidget;
    m_stack = new QStackedLayout(stackHost);
    m_loadingPage = new QWidget;
    auto *loadingColumn = new QVBoxLayout(m_loadingPage);
    auto *spinner = new QProgressBar;
    spinner->setObjectName(u"connections_loading"_s);
    // An empty range makes the bar a busy indicator with no percentage.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    loadingColumn->addStretch();
    loadingColumn->addWidget(spinner, 0, Qt::AlignCenter);
    loadingColumn->addStretch();
    m_stack->addWidget(m_loadingPage);
    m_stack->addWidget(buildPlayed());
    // Both pages are built before the first refresh(), which uses pointers that these builders
    // set.
    m_stack->addWidget(buildBoard());
    column->addWidget(stackHost, 1);

    // The stored day is read once the page is up, so it never waits on the store to appear.
    QTimer::singleShot(0, this, &ConnectionsGame::loadDailyState);
    // The timer above cannot fire before control returns to the event loop, so this call picks the
    // page that shows until the stored day is read.
    refresh();
}

QWidget *ConnectionsGame::buildTitleBar()
{
    auto *bar = new QWidget;
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    auto *back = new QPushButton(QString(QChar(MaterialIcons::arrowBack)));
    back->setObjectName(u"connections_back"_s);
    back->setFont(Fonts::icons(22));
    back->setFlat(true);
    connect(back, &QPushButton::clicked, this, [this] { closeGame(this); });
    row->addWidget(back);
    auto *lines = new QVBoxLayout;
    lines->addWidget(connectionsLabel(u"connections_title"_s, u"L10 • STELLWICK CONNECTIONS"_s,
        Fonts::text(12, 800, 0.8), QColor::fromRgba(connectionsPurple)));
    lines->addWidget(connectionsLabel(u"connections_number"_s, u"Daily puzzle #%1"_s.arg(m_run.puzzleNumber()),
        Fonts::text(16, 700), gameTextColor()));
    row->addLayout(lines, 1);
    return bar;
}

// The page for a puzzle that was already stored as played when the game opened. A run finished in
// this session stays on the board page instead.
QWidget *ConnectionsGame::buildPlayed()
{
    m_playedPage = new QWidget;
    auto *column = new QVBoxLayout(m_playedPage);
    column->setSpacing(10);
    column->addStretch();
    auto *check = gameLabel(QString(QChar(MaterialIcons::check)), Fonts::icons(48), QColor::fromRgba(0xFF10B981));
    check->setAlignment(Qt::AlignCenter);
    column->addWidget(check);
    auto *done = connectionsLabel(
        u"connections_played"_s, u"You've played today's puzzle"_s, Fonts::text(20, 800), gameTextColor());
    done->setAlignment(Qt::AlignCenter);
    column->addWidget(done);
    auto *next = connectionsLabel(
        u"connections_next_day"_s, u"A new one unlocks at midnight."_s, Fonts::text(14), gameMutedColor());
    next->setAlignment(Qt::AlignCenter);
    column->addWidget(next);
    m_playedShareBox = buildShare(m_playedPage, u"connections_played_share"_s);
    // Works because the box holds a single label; another QLabel added before the text in
    // buildShare() would be found instead.
    m_playedShare = m_playedShareBox->findChild<QLabel *>();
    column->addWidget(m_playedShareBox);
    column->addStretch();
    return m_playedPage;
}

// Builds the result text with its copy button, once for the played page and once for the board.
// The button is named by the key and the text by the key plus "_text". Both copy buttons use
// m_shareText, so the text is left empty here and filled by refresh().
QWidget *ConnectionsGame::buildShare(QWidget *parent, const QString &key)
{
    auto *box = new QWidget(parent);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *text = connectionsLabel(key + u"_text"_s, QString(), Fonts::text(15, 600), gameTextColor());
    text->setAlignment(Qt::AlignCenter);
    column->addWidget(text);
    QPushButton *copy = connectionsButton(u"Copy result to share"_s, key, QColor::fromRgba(connectionsPurple));
    copy->setIcon(glyphIcon(GameGlyphs::share, 18, Qt::white));
    copy->setIconSize(QSize(18, 18));
    connect(copy, &QPushButton::clicked, this, &ConnectionsGame::copyShareText);
    column->addWidget(copy);
    return box;
}

QWidget *ConnectionsGame::buildBoard()
{
    m_boardPage = new QWidget;
    auto *column = new QVBoxLayout(m_boardPage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_heading = connectionsLabel(u"connections_heading"_s, QString(), Fonts::text(15, 700), gameTextColor());
    column->addWidget(m_heading);

    // The rows are made once and reused. Row i later shows the i-th solved group, whichever group
    // of the puzzle that is.
    for (int i = 0; i < 4; ++i) {
        auto *row = new QWidget;
        row->setObjectName(u"connections_row_%1"_s.arg(i));
        row->setAttribute(Qt::WA_StyledBackground);
        auto *rowColumn = new QVBoxLayout(row);
        rowColumn->setContentsMargins(12, 8, 12, 8);
        rowColumn->setSpacing(2);
        QLabel *name
            = connectionsLabel(u"connections_row_name_%1"_s.arg(i), QString(), Fonts::text(14, 800), Qt::black);
        name->setAlignment(Qt::AlignCenter);
        QLabel *words = connectionsLabel(u"connections_row_words_%1"_s.arg(i), QString(), Fonts::text(13), Qt::black);
        words->setAlignment(Qt::AlignCenter);
        rowColumn->addWidget(name);
        rowColumn->addWidget(words);
        column->addWidget(row);
        m_rows.append(row);
        m_rowNames.append(name);
        m_rowWords.append(words);
    }

    auto *grid = new QGridLayout;
    grid->setSpacing(8);
    for (int i = 0; i < 16; ++i) {
        auto *tile = new QPushButton;
        tile->setCheckable(true);
        tile->setFont(Fonts::text(13, 700));
        tile->setMinimumHeight(56);
        tile->setStyleSheet(u"QPushButton { color: %1; background: %2; border-radius: 10px; }"
                            "QPushButton:checked { color: white; background: %3; }"_s.arg(
                                gameTextColor().name(QColor::HexArgb), AppColors::overlay(0.08).name(QColor::HexArgb),
                                QColor::fromRgba(connectionsPurple).name(QColor::HexArgb)));
        // Passes the tile's position rather than its word, because refresh() gives the tiles new
        // words after a shuffle or a solved group.
        connect(tile, &QPushButton::clicked, this, [this, i] { tapWord(i); });
        // Fills the grid row by row: tile 6 goes to row 1, column 2.
        grid->addWidget(tile, i / 4, i % 4);
        m_tiles.append(tile);
    }
    column->addLayout(grid);

    m_toastLabel
        = connectionsLabel(u"connections_toast"_s, QString(), Fonts::text(14, 700), QColor::fromRgba(connectionsAmber));
    m_toastLabel->setAlignment(Qt::AlignCenter);
    column->addWidget(m_toastLabel);
    // Starts at opacity 0, and the toast label is visible only through the colour set in this
    // handler. The label stays in the layout throughout.
    m_toastFade = new GameFade(toastFadeMs, 0, this);
    connect(m_toastFade, &GameFade::stepped, this, [this](double opacity) {
        QColor amber = QColor::fromRgba(connectionsAmber);
        amber.setAlphaF(float(opacity));
        setGameLabelColor(m_toastLabel, amber);
        // A cleared toast keeps its words while it fades out.
        if (opacity == 0 && m_toast.isEmpty())
            m_toastLabel->clear();
    });

    m_shareBox = buildShare(m_boardPage, u"connections_share"_s);
    m_share = m_shareBox->findChild<QLabel *>();
    column->addWidget(m_shareBox);

    m_controls = new QWidget;
    auto *controls = new QVBoxLayout(m_controls);
    controls->setContentsMargins(0, 0, 0, 0);
    m_mistakes = connectionsLabel(u"connections_mistakes"_s, QString(), Fonts::text(14, 600), gameMutedColor());
    m_mistakes->setAlignment(Qt::AlignCenter);
    controls->addWidget(m_mistakes);
    auto *buttons = new QHBoxLayout;
    const QColor quiet = AppColors::pick(0xFF334155, 0xFF64748B);
    QPushButton *shuffle = connectionsButton(u"Shuffle"_s, u"connections_shuffle"_s, quiet);
    connect(shuffle, &QPushButton::clicked, this, [this] {
        m_run.shuffle();
        refresh();
    });
    m_deselect = connectionsButton(u"Deselect"_s, u"connections_deselect"_s, quiet);
    connect(m_deselect, &QPushButton::clicked, this, [this] {
        m_run.deselect();
        refresh();
    });
    m_submit = connectionsButton(u"Submit"_s, u"connections_submit"_s, QColor::fromRgba(connectionsPurple));
    connect(m_submit, &QPushButton::clicked, this, &ConnectionsGame::submit);
    buttons->addWidget(shuffle);
    buttons->addWidget(m_deselect);
    buttons->addWidget(m_submit);
    controls->addLayout(buttons);
    column->addWidget(m_controls);
    column->addStretch();
    return m_boardPage;
}

// Decides once, after the page is up, whether today's puzzle is still open. It must clear
// m_loading on both paths, or the spinner would stay.
void ConnectionsGame::loadDailyState()
{
    const SettingsStore &store = SettingsStore::instance();
    // A missing value compares unequal to the key, so the board opens when nothing has been stored
    // yet.
    if (store.getString(lastPlayedKey) == m_run.key()) {
        m_alreadyPlayed = true;
        m_shareText = store.getString(shareTextKey).value_or(QString());
    }
    // Taken after the store has been read, so the loading time is not part of the recorded
    // duration.
    m_startMs = Clock::monotonicMs();
    m_loading = false;
    refresh();
}

// Brings the widgets in line with the current state; call it after each change to m_run or the
// flags. Loading is checked first, then already played, then the board. The first two return
// early, leaving the board's widgets as they were.
void ConnectionsGame::refresh()
{
    if (m_loading) {
        m_stack->setCurrentWidget(m_loadingPage);
        return;
    }
    if (m_alreadyPlayed) {
        m_playedShare->setText(m_shareText);
        m_playedShareBox->setVisible(!m_shareText.isEmpty());
        m_stack->setCurrentWidget(m_playedPage);
        return;
    }
    m_stack->setCurrentWidget(m_boardPage);
    m_heading->setText(m_finished ? u"Today's groups"_s : u"Find 4 groups of 4"_s);
    const QList<int> &solved = m_run.solved();
    for (int i = 0; i < m_rows.size(); ++i) {
        // Before the finished view shows, only the groups found so far have rows.
        const bool shown = i < solved.size() && (m_finished || i < m_run.found() || !m_run.isOver());
        m_rows.at(i)->setVisible(shown);
        if (!shown)
            continue;
        const ConnectionsGroup &group = m_run.puzzle().groups.at(std::size_t(solved.at(i)));
        // The selector names this one row, so the background does not spread to the labels inside
        // it.
        m_rows.at(i)->setStyleSheet(u"QWidget#connections_row_%1 { background: %2; border-radius: 10px; }"_s.arg(i).arg(
            QColor::fromRgba(connectionsGroupColors[solved.at(i)]).name(QColor::HexArgb)));
        m_rows.at(i)->setProperty("group", solved.at(i));
        m_rowNames.at(i)->setText(group.name.toUpper());
        m_rowWords.at(i)->setText(group.words.join(u", "_s));
    }
    // The finished view uses an empty list, which hides all tiles. The conditional yields a
    // temporary, and binding it to this reference keeps it alive to the end of the method.
    const QStringList &board = m_finished ? QStringList() : m_run.board();
    for (int i = 0; i < m_tiles.size(); ++i) {
        QPushButton *tile = m_tiles.at(i);
        const bool used = i < board.size();
        // A board of 12 words, for example, fills tiles 0 to 11 and hides 12 to 15.
        tile->setVisible(used);
        if (!used)
            continue;
        tile->setText(board.at(i));
        // The object name follows the word, so it moves to another tile when the board is
        // shuffled.
        tile->setObjectName(u"connections_word_"_s + board.at(i));
        // A click has already flipped the checkable tile by itself; this puts it back to what
        // m_run holds, so a tap that the run does not accept leaves no mark. setChecked() does not
        // emit clicked, so it cannot call tapWord() again.
        tile->setChecked(m_run.selection().contains(board.at(i)));
    }
    m_share->setText(m_shareText);
    m_shareBox->setVisible(m_finished);
    m_controls->setVisible(!m_finished);
    // Filled dots are the mistakes left, hollow ones those made. With a limit of 4 and 1 mistake,
    // the text shows three filled dots and one hollow. Both counts are bounded, so mistakes beyond
    // the limit would add no dots.
    const int left = ConnectionsRun::maxMistakes - m_run.mistakes();
    m_mistakes->setText(u"Mistakes left: "_s + QString(u"●"_s).repeated(std::max(left, 0))
        + QString(u"○"_s).repeated(std::min(m_run.mistakes(), ConnectionsRun::maxMistakes)));
    // Turns false as soon as finish() ends the run, before the controls are hidden, so Deselect
    // and Submit are disabled in between.
    const bool on = !m_run.isOver();
    m_deselect->setEnabled(on && !m_run.selection().isEmpty());
    m_submit->setEnabled(on && m_run.selection().size() == 4);
}

void ConnectionsGame::tapWord(int tile)
{
    // The tile's text is the word itself, so the text set in refresh() must stay exactly the word
    // from the board.
    m_run.toggle(m_tiles.at(tile)->text());
    refresh();
}

void ConnectionsGame::submit()
{
    // No value means the guess was not taken, and the view stays as it is. Only the two wrong
    // outcomes handled below bring a toast.
    const std::optional<ConnectionsGuess> guess = m_run.submit();
    if (!guess)
        return;
    if (*guess == ConnectionsGuess::oneAway)
        showToast(u"One away…"_s);
    else if (*guess == ConnectionsGuess::notAGroup)
        showToast(u"Not a group"_s);
    // Runs before finish(), so the outcome of the last guess is drawn first. finish() then runs up
    // to its first wait before submit() returns, which means the run has already ended when the
    // next press arrives.
    refresh();
    if (m_run.isComplete())
        guarded(finish(), u"[Connections] finish error: "_s);
}

void ConnectionsGame::showToast(const QString &text)
{
    m_toast = text;
    m_toastLabel->setText(text);
    m_toastFade->fadeTo(1);
    // Each toast clears only itself: a newer one keeps showing until its own time is up.
    auto *timer = new ClockTimer(this);
    timer->setSingleShot(true);
    connect(timer, &ClockTimer::timeout, this, [this, timer, text] {
        // Comes before the early return, so a timer whose toast has been replaced is freed too.
        // deleteLater() is needed because the timer is still emitting its signal.
        timer->deleteLater();
        if (m_toast != text)
            return;
        // Emptied before the fade starts, since the fade handler clears the label only at opacity
        // 0 with no toast set. A new toast during the fade sets m_toast again and so keeps its
        // text.
        m_toast.clear();
        m_toastFade->fadeTo(0);
    });
    timer->start(toastMs);
}

void ConnectionsGame::copyShareText()
{
    QGuiApplication::clipboard()->setText(m_shareText);
    // The text is copied even when no navigator is found; then only the notice is left out.
    if (Navigator *navigator = Navigator::of(this)) {
        // Takes down the notice on show first, so a repeated press brings a fresh one with its
        // full time.
        navigator->hideCurrentSnackBar();
        auto showing = navigator->showSnackBar(SnackBar{.text = copiedNotice, .durationMs = 4000});
        Q_UNUSED(showing);
    }
}

// Ends the run, records the result, stores the day and then shows the finished view. The order
// matters: what the writes need is copied into locals first, because the widget may be destroyed
// while they are pending.
QCoro::Task<void> ConnectionsGame::finish()
{
    // Over from here: no press can land while the writes below are pending.
    m_run.end();
    const QString share = m_run.shareText();
    const QString key = m_run.key();
    // Started but not awaited, so the finished view does not depend on the recording. The elapsed
    // time is worked out here, before the writes, and does not include them.
    guarded(awaitConnectionsRecording(
                m_controller.recordCognitiveGameResult(m_run.result(Clock::monotonicMs() - m_startMs))),
        u"[Connections] record error: "_s);
    // Shows the ended state at once, with the buttons disabled, while the writes are pending.
    refresh();
    // Closing the game during the writes deletes the widget; the pointer then becomes null, and
    // the check below leaves before a member is touched.
    const QPointer<ConnectionsGame> self(this);
    SettingsStore &store = SettingsStore::instance();
    // The share text is written only after the key was stored. If either write fails without
    // throwing, the finished view still appears, as it uses the local copy of the text.
    if (co_await store.setString(lastPlayedKey, key))
        co_await store.setString(shareTextKey, share);
    if (!self)
        co_return;
    m_shareText = share;
    // Set only now, after the share text, so the next refresh() shows the remaining groups and the
    // filled share box together.
    m_finished = true;
    refresh();
}
