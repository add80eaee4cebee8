/*
 * Shows a sustained-attention run and passes taps to it. START or a replay starts the run; the box
 * stamps each press with the clock and hands it over. The run answers with changed(), on which
 * refresh() redraws the status, the digit or its mask, and the border from the run's state. The
 * result goes to the contract with a callback that starts another run at the same level.
 */
#include "games/views/sart/sart_game.h"

#include "clock.h"
#include "games/views/adaptive_games/adaptive_top_bar.h"
#include "games/views/game_kit/cell_look_fades.h"
#include "games/views/game_kit/game_kit_widgets.h"
#include "games/views/sart/sart_run.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr QRgb sartPink = 0xFFF472B6;
constexpr QRgb sartWarning = 0xFFF87171;

} // namespace

// The box that takes every touch-down inside it, timed before anything else runs. Its border
// fades to a flash and back.
class SartBox final : public QWidget
{
public:
    SartBox(SartRun *run, QWidget *parent)
        : QWidget(parent)
        , m_run(run)
        , m_border(new CellLookFades(SartGame::borderFadeMs, this))
    {
        setObjectName(u"sart_box"_s);
        m_border->setLooks({CellLook{{}, AppColors::overlay(0.12)}});
    }
    const CellLookFades &border() const { return *m_border; }
    void setBorder(std::optional<QRgb> flash)
    {
        // Only the colour fades; the width switches between 2 and 3 at the next repaint.
        m_flashing = flash.has_value();
        m_border->setLooks({CellLook{{}, flash ? QColor::fromRgba(*flash) : AppColors::overlay(0.12)}});
        update();
    }

protected:
    void mousePressEvent(QMouseEvent *) override
    {
        // The trial's start is read from the same clock, so the run can subtract the two.
        const qint64 at = Clock::monotonicMs();
        m_run->tap(at);
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double width = m_flashing ? 3 : 2;
        painter.setPen(QPen(m_border->shown(0).edge, width));
        painter.setBrush(Qt::NoBrush);
        // The stroke is centred on its path, so the rectangle is drawn in by half the width: 1.5
        // for a width of 3. Otherwise the outer half would be clipped.
        painter.drawRoundedRect(QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2), 20, 20);
    }

private:
    SartRun *m_run;
    CellLookFades *m_border;
    bool m_flashing = false;
};

// params is moved into the contract first, so the level, the count and the embedded flag are read
// back from m_contract after that. The run is built before the box that keeps its pointer. Both
// depend on the order of the members in the class.
SartGame::SartGame(GameParams params, std::unique_ptr<LevelRandom> random, QWidget *parent)
    : QWidget(parent)
    , m_contract(CognitiveGameType::sart, std::move(params))
    , m_run(new SartRun(m_contract.difficultyLevel(), m_contract.count(defaultTrials), std::move(random), this))
    , m_status(gameLabel({}, Fonts::text(13, 500), AppColors::overlay(0.6)))
    , m_box(new SartBox(m_run, this))
    , m_start(new QPushButton(u"START"_s, m_box))
    , m_digit(gameLabel({}, Fonts::text(88, 900), AppColors::overlay(1), m_box))
{
    setObjectName(u"sart_game"_s);
    m_start->setObjectName(u"sart_start"_s);
    m_start->setMinimumSize(180, 56);
    m_start->setFont(Fonts::text(17, 800, 1));
    m_start->setStyleSheet(u"QPushButton { background: #DB2777; color: white; border-radius: 14px; }"_s);
    m_digit->setObjectName(u"sart_digit"_s);
    m_digit->setAlignment(Qt::AlignCenter);
    // The digit lies over the box, so it has to let presses through to it.
    m_digit->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *boxLayout = new QVBoxLayout(m_box);
    boxLayout->addWidget(m_start, 0, Qt::AlignCenter);
    boxLayout->addWidget(m_digit, 1);

    auto *card = new QWidget(this);
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->addWidget(gameLabel(u"Tap for every number…"_s, Fonts::text(16, 700), AppColors::overlay(0.9), card), 0,
        Qt::AlignHCenter);
    cardLayout->addWidget(
        gameLabel(u"EXCEPT 3. Don't tap on 3!"_s, Fonts::text(14, 700), accentInk(QColor::fromRgba(sartWarning)), card),
        0, Qt::AlignHCenter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    layout->addWidget(adaptiveTopBar(this, u"sart"_s, m_contract.params().embedded, u"F12 • SUSTAINED ATTENTION"_s,
        QColor::fromRgba(sartPink), m_status));
    layout->addWidget(card);
    layout->addWidget(m_box, 1);
    layout->addWidget(gameLabel(u"Tap anywhere in the box"_s, Fonts::text(13, 500), AppColors::overlay(0.5), this), 0,
        Qt::AlignHCenter);

    connect(m_start, &QPushButton::clicked, m_run, &SartRun::start);
    connect(m_run, &SartRun::changed, this, &SartGame::refresh);
    connect(m_run, &SartRun::finished, this, [this](const CognitiveGameResult &result) {
        // A replay starts at once, without the START button.
        m_contract.finish(this, result, std::nullopt, [run = m_run] { run->start(); });
    });
    // No signal has been handled yet, so the opening state is drawn by a direct call.
    refresh();
}

SartGame::~SartGame() = default;

const CellLookFades &SartGame::boxBorder() const
{
    return m_box->border();
}

void SartGame::refresh()
{
    const SartRun &run = *m_run;
    const bool underWay = run.isUnderWay();
    m_status->setText(underWay ? u"Digit %1 of %2"_s.arg(run.trialIndex() + 1).arg(run.trials()) : u"Ready?"_s);
    // START and the digit share the box and are never shown together.
    m_start->setVisible(!underWay);
    m_digit->setVisible(underWay);
    if (run.isDigitVisible()) {
        m_digit->setText(QString::number(run.digit()));
        m_digit->setFont(Fonts::text(run.fontSize(), 900));
        setGameLabelColor(m_digit, AppColors::pick(0xFFFFFFFF, 0xFF0F172A));
    } else {
        // The mask replaces the digit for the rest of the trial, in a size that does not vary with
        // the digit's.
        m_digit->setText(u"⊗"_s);
        m_digit->setFont(Fonts::text(64, 400));
        setGameLabelColor(m_digit, AppColors::pick(0xFF334155, 0xFFCBD5E1));
    }
    // The run emits changed() when a flash begins and when it ends, so this line both shows the
    // flash and takes it away.
    m_box->setBorder(run.flash());
}
