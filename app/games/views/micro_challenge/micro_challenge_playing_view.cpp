/*
 * Draws the running puzzle from a MicroChallengeRun and feeds taps back into it. The constructor
 * builds all three boards once, and refresh() then updates the shared header and fills just the
 * board of the run's current kind. No puzzle state is kept here: tiles know their index, and what
 * that index means is looked up in the run at the moment of the tap. The view does not connect to
 * the run's changed signal itself, so its owner has to call refresh() after a change.
 */
#include "games/views/micro_challenge/micro_challenge_playing_view.h"

#include "games/views/micro_challenge/micro_challenge_run.h"
#include "games/views/micro_challenge/micro_choice_tile.h"
#include "games/views/micro_challenge/micro_grid_tile.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/tabular_label.h"
#include "widgets/accent.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr QRgb grey = 0xFF94A3B8;
// The flash grid is a fixed square of this side in pixels, whatever the number of cells;
// refreshFlashBoard() divides it up.
constexpr int boardSide = 240;
constexpr int cellGap = 8;

QLabel *plainGameLabel(const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    return label;
}

// Changes one role in a copy of the widget's palette, so its other colours stay as they were.
void setPlayingTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

} // namespace

// The share of the 30 seconds left, in the accent colour.
class MicroTimeBar final : public QWidget
{
public:
    explicit MicroTimeBar(QWidget *parent)
        : QWidget(parent)
    {
        setFixedHeight(6);
    }
    // Takes a share from 0 to 1; the fill is drawn as that part of the widget's width. update()
    // schedules the repaint instead of painting at once.
    void set(double fraction, const QColor &color)
    {
        m_fraction = fraction;
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::overlay(0.08));
        painter.drawRoundedRect(QRectF(rect()), 3, 3);
        // The fill goes over the full-width track, so the track shows through as time runs out: at
        // 15 of 30 seconds a 300-pixel bar is filled for 150.
        painter.setBrush(m_color);
        painter.drawRoundedRect(QRectF(0, 0, width() * m_fraction, height()), 3, 3);
    }

private:
    double m_fraction = 1.0;
    QColor m_color;
};

MicroChallengePlayingView::MicroChallengePlayingView(MicroChallengeRun *run, QWidget *parent)
    : QWidget(parent)
    , m_run(run)
    , m_tag(plainGameLabel(Fonts::text(13, 800, 1.2), this))
    , m_countdown(new TabularLabel(this))
    , m_bar(new MicroTimeBar(this))
    , m_instruction(plainGameLabel(Fonts::text(15, 600), this))
    , m_correct(plainGameLabel(Fonts::text(13, 500), this))
    , m_boards(new QStackedWidget(this))
{
    setObjectName(u"micro_challenge_playing"_s);
    m_tag->setObjectName(u"micro_challenge_tag"_s);
    m_countdown->setObjectName(u"micro_challenge_countdown"_s);
    m_countdown->setTextFont(Fonts::text(15, 700));
    m_countdown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_correct->setObjectName(u"micro_challenge_correct"_s);

    auto *header = new QHBoxLayout;
    header->addWidget(m_tag, 1);
    header->addWidget(m_countdown);

    // The boards must be added in the order of the MicroChallengeKind enumerators, because
    // refresh() uses the enum value as the stack index.
    m_boards->addWidget(buildColorBoard());
    m_boards->addWidget(buildMathBoard());
    m_boards->addWidget(buildFlashBoard());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);
    layout->addLayout(header);
    layout->addWidget(m_bar);
    layout->addSpacing(8);
    layout->addWidget(m_instruction);
    layout->addWidget(m_correct);
    layout->addSpacing(8);
    layout->addWidget(m_boards, 1);
    // Runs last, as it touches the labels and tiles the build functions create. The run may not
    // have started yet; its choice lists are then empty and the size checks in the board refreshes
    // skip the tiles.
    refresh();
}

QWidget *MicroChallengePlayingView::buildColorBoard()
{
    auto *board = new QWidget;
    m_word = plainGameLabel(Fonts::text(44, 900, 2), board);
    m_word->setObjectName(u"micro_challenge_word"_s);
    m_word->setAlignment(Qt::AlignCenter);
    m_word->setMinimumHeight(120);
    m_word->setAutoFillBackground(true);
    auto *grid = new QGridLayout;
    grid->setSpacing(12);
    for (int i = 0; i < 4; ++i) {
        auto *tile = new MicroChoiceTile(board);
        tile->setObjectName(u"micro_choice_%1"_s.arg(i));
        // Reacts to the press, not the release, so the reaction time the run measures does not
        // include the time the finger stays down. The tile's position is translated through the
        // shuffled choices into a colour index.
        connect(tile, &QAbstractButton::pressed, this, [this, i] { m_run->tapColor(m_run->colorChoices().value(i)); });
        grid->addWidget(tile, i / 2, i % 2);
        m_colorTiles.append(tile);
    }
    auto *layout = new QVBoxLayout(board);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(m_word);
    layout->addLayout(grid);
    layout->addStretch();
    return board;
}

QWidget *MicroChallengePlayingView::buildMathBoard()
{
    auto *board = new QWidget;
    m_question = plainGameLabel(Fonts::text(40, 800), board);
    m_question->setObjectName(u"micro_challenge_question"_s);
    m_question->setAlignment(Qt::AlignCenter);
    m_question->setMinimumHeight(120);
    auto *grid = new QGridLayout;
    grid->setSpacing(12);
    for (int i = 0; i < 4; ++i) {
        auto *tile = new MicroChoiceTile(board);
        tile->setObjectName(u"micro_number_%1"_s.arg(i));
        connect(tile, &QAbstractButton::pressed, this, [this, i] {
            // The list is empty until the run has drawn a sum, so a press before that is dropped.
            if (i < m_run->mathChoices().size())
                m_run->tapNumber(m_run->mathChoices()[i]);
        });
        grid->addWidget(tile, i / 2, i % 2);
        m_mathTiles.append(tile);
    }
    auto *layout = new QVBoxLayout(board);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(m_question);
    layout->addLayout(grid);
    layout->addStretch();
    return board;
}

QWidget *MicroChallengePlayingView::buildFlashBoard()
{
    auto *board = new QWidget;
    m_flashStatus = plainGameLabel(Fonts::text(14, 800, 1.5), board);
    m_flashStatus->setObjectName(u"micro_challenge_flash_status"_s);
    m_flashStatus->setAlignment(Qt::AlignCenter);
    m_grid = new QWidget(board);
    // The grid has no layout: its cells are placed by hand in refreshFlashBoard(), which lets the
    // same widgets form a 3 by 3 or a 4 by 4 board.
    m_grid->setFixedSize(boardSide, boardSide);
    // Sixteen cells cover the largest grid; smaller rounds hide the rest.
    for (int i = 0; i < 16; ++i) {
        auto *cell = new MicroGridTile(m_grid);
        cell->setObjectName(u"micro_tile_%1"_s.arg(i));
        connect(cell, &QAbstractButton::pressed, this, [this, i] { m_run->tapTile(i); });
        m_cells.append(cell);
    }
    auto *layout = new QVBoxLayout(board);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(m_flashStatus);
    layout->addWidget(m_grid, 0, Qt::AlignHCenter);
    layout->addStretch();
    return board;
}

// Reads everything anew from the run, so it can be called at any time and as often as needed.
void MicroChallengePlayingView::refresh()
{
    const MicroChallengeKindInfo kind = info(m_run->kind());
    const QColor accent = QColor::fromRgba(kind.accent);
    m_tag->setText(kind.code + u" \u2022 "_s + kind.name.toUpper());
    setPlayingTextColor(m_tag, AppColors::ink(accent));
    const int left = m_run->secondsLeft();
    // Pads to two digits, so 7 seconds left reads "0:07".
    m_countdown->setText(u"0:%1"_s.arg(left, 2, 10, QLatin1Char('0')));
    // The last five seconds turn red; before that the countdown takes this view's own text colour.
    m_countdown->setColor(left <= 5 ? QColor::fromRgba(Accent::red) : palette().color(QPalette::WindowText));
    // The cast keeps the division from being done in integers, which would give 0 for every value
    // below 30.
    m_bar->set(left / double(MicroChallengeRun::durationSeconds), accent);
    m_instruction->setText(kind.instruction);
    m_correct->setText(u"%1 correct"_s.arg(m_run->correct()));
    setPlayingTextColor(m_correct, AppColors::ink(grey));
    m_boards->setCurrentIndex(int(m_run->kind()));
    switch (m_run->kind()) {
    case MicroChallengeKind::colorClash:
        refreshColorBoard();
        break;
    case MicroChallengeKind::quickMath:
        refreshMathBoard();
        break;
    case MicroChallengeKind::flashRecall:
        refreshFlashBoard();
        break;
    }
}

void MicroChallengePlayingView::refreshColorBoard()
{
    // word(), ink() and the entries of colorChoices() are all indices into this one table.
    const auto &options = microColorOptions();
    m_word->setText(options[m_run->word()].word);
    QPalette palette = m_word->palette();
    // The word's ink and the answers' dots in one shade, readable on the theme's page.
    palette.setColor(QPalette::WindowText, AppColors::ink(options[m_run->ink()].color));
    palette.setColor(QPalette::Window, AppColors::overlay(0.05));
    m_word->setPalette(palette);
    // Bounded by both lists, since the tiles exist before the first prompt has filled the choices.
    for (int i = 0; i < m_colorTiles.size() && i < m_run->colorChoices().size(); ++i) {
        const MicroColorOption &option = options[m_run->colorChoices()[i]];
        m_colorTiles[i]->setChoice(option.word, AppColors::ink(option.color));
    }
}

void MicroChallengePlayingView::refreshMathBoard()
{
    m_question->setText(m_run->question());
    for (int i = 0; i < m_mathTiles.size() && i < m_run->mathChoices().size(); ++i)
        m_mathTiles[i]->setChoice(QString::number(m_run->mathChoices()[i]), std::nullopt);
}

void MicroChallengePlayingView::refreshFlashBoard()
{
    const QColor accent = QColor::fromRgba(info(MicroChallengeKind::flashRecall).accent);
    const bool memorising = m_run->isMemorising();
    m_flashStatus->setText(memorising ? u"MEMORISE"_s : u"TAP THE TILES"_s);
    setPlayingTextColor(m_flashStatus, AppColors::ink(memorising ? accent : QColor::fromRgba(grey)));

    // The grid size can change between rounds, so visibility and geometry are worked out on each
    // refresh.
    const int size = m_run->gridSize();
    // Takes the gaps off before dividing: a grid of 4 gives (240 - 24) / 4 = 54 pixels per cell, a
    // grid of 3 about 74.7.
    const double side = (boardSide - cellGap * (size - 1)) / double(size);
    for (int i = 0; i < m_cells.size(); ++i) {
        MicroGridTile *cell = m_cells[i];
        cell->setVisible(i < size * size);
        if (i >= size * size)
            continue;
        // Cells are numbered row by row: in a grid of 3, cell 5 lies in column 2 of row 1. The
        // position is computed in fractions and rounded at the end, so rounding errors do not add
        // up along a row.
        cell->setGeometry(QRectF((i % size) * (side + cellGap), (i / size) * (side + cellGap), side, side).toRect());
        QColor fill = AppColors::overlay(0.08);
        // A tapped cell shows its outcome first. Untapped targets are coloured just while
        // memorising; afterwards they look like any other cell, or the answer would be given away.
        if (m_run->wrong().contains(i))
            fill = QColor::fromRgba(Accent::red);
        else if (m_run->found().contains(i))
            fill = QColor::fromRgba(Accent::green);
        else if (memorising && m_run->targets().contains(i))
            fill = accent;
        cell->setFill(fill);
        cell->setAccessibleName(u"Tile %1"_s.arg(i + 1));
    }
}
