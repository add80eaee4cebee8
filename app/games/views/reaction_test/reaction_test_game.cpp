/*
 * Shows a reaction run and passes taps to it. The tap area stamps each press with the clock and
 * hands it to the run; the run changes phase and emits changed(), and refresh() rebuilds the
 * background, texts, time chips and circles from the run's state. The area also tells the run how
 * large the play space is, so the run places circles and judges hits in the coordinates the view
 * draws in. When the run finishes, its result goes to the contract together with a callback that
 * restarts the run.
 */
#include "games/views/reaction_test/reaction_test_game.h"

#include "clock.h"
#include "games/views/adaptive_games/adaptive_top_bar.h"
#include "games/views/game_kit/game_glyphs.h"
#include "games/views/game_kit/game_kit_widgets.h"
#include "games/views/reaction_test/reaction_difficulty.h"
#include "games/views/reaction_test/reaction_run.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "widgets/accent.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ReactionPhase = ReactionRun::Phase;

namespace {

constexpr char16_t reactionBolt = 0xea0b;
constexpr char16_t reactionHourglass = 0xe88b;
constexpr char16_t reactionWarning = 0xe002;
constexpr char16_t reactionTimerOff = 0xe426;
constexpr char16_t reactionCheck = 0xe86c;
constexpr char16_t reactionClose = 0xe5cd;
constexpr char16_t reactionReplay = 0xe042;
// Used both as the layout's bottom margin and in the height given to setFoot(); the two must
// agree, or circles could reach the row of times.
constexpr int footMargin = 24;
// Between the row of times and the lowest circle's glow.
constexpr int footGap = 16;

QFont reactionChipFont()
{
    return Fonts::text(12, 700);
}

QString reactionInstruction(int stage)
{
    if (stage == 0)
        return u"Tap anywhere when the screen turns green"_s;
    if (stage == 1)
        return u"A green circle will pop up somewhere. Tap it."_s;
    return u"Tap the green circle. Don't tap the red one."_s;
}

} // namespace

// The whole body below the top bar: it takes every touch-down, timed before anything else runs,
// and paints the phase's background.
class ReactionTapArea final : public QWidget
{
public:
    ReactionTapArea(ReactionRun *run, QWidget *parent)
        : QWidget(parent)
        , m_run(run)
    {
        setObjectName(u"reaction_area"_s);
    }
    void setBackground(std::optional<QColor> color)
    {
        m_background = color;
        update();
    }
    // The band at the foot that holds the row of times: the circles come up only above it, so
    // they never cover a time.
    void setFoot(int height)
    {
        m_foot = height;
        // A new foot changes the play area without a resize event, so the run must be told here.
        m_run->setAreaSize(playSize());
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // The run stamps the signal with the same clock, so the difference of the two is the
        // reaction time.
        const qint64 at = Clock::monotonicMs();
        m_run->tapDown(event->position(), at);
    }
    void resizeEvent(QResizeEvent *) override { m_run->setAreaSize(playSize()); }
    void paintEvent(QPaintEvent *) override
    {
        if (!m_background)
            return;
        QPainter painter(this);
        painter.fillRect(rect(), *m_background);
    }

private:
    // The play area starts at the top left corner and ends above the foot: a height of 400 with a
    // foot of 55 leaves 345. An area lower than its foot gives a height of 0, which the run treats
    // as empty and then accepts a tap anywhere.
    QSizeF playSize() const { return QSizeF(width(), std::max(0, height() - m_foot)); }

    ReactionRun *m_run;
    std::optional<QColor> m_background;
    int m_foot = 0;
};

// A green target or a red decoy with a glow and its icon; taps pass through to the area.
class ReactionCircle final : public QWidget
{
public:
    ReactionCircle(QRgb color, char16_t icon, QWidget *parent)
        : QWidget(parent)
        , m_color(QColor::fromRgba(color))
        , m_icon(icon)
    {
        // Taps on the circle must reach the area beneath, which is what hands them to the run.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }
    // The centre is in the parent's coordinates. The widget is larger than the disc to leave room
    // for the glow: radius 40 at (200, 150) gives a square of side 100 from (150, 100).
    void place(QPointF centre, int radius)
    {
        const int glow = 10;
        setGeometry(QRect(qRound(centre.x()) - radius - glow, qRound(centre.y()) - radius - glow, 2 * (radius + glow),
            2 * (radius + glow)));
        m_radius = radius;
        show();
        raise();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPointF centre = QRectF(rect()).center();
        QColor glow = m_color;
        glow.setAlphaF(0.3);
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        // The glow reaches 8 beyond the disc, 2 short of the margin in place(), so its soft edge
        // is not cut off.
        painter.drawEllipse(centre, m_radius + 8.0, m_radius + 8.0);
        painter.setBrush(m_color);
        painter.drawEllipse(centre, double(m_radius), double(m_radius));
        painter.setPen(Qt::white);
        painter.setFont(Fonts::icons(m_radius));
        painter.drawText(rect(), Qt::AlignCenter, QString(QChar(m_icon)));
    }

private:
    QColor m_color;
    char16_t m_icon;
    int m_radius = 0;
};

// m_run is built before the tap area, which keeps the pointer, so the order of the members in the
// class matters. The run is a child of this widget and is deleted with it.
ReactionTestGame::ReactionTestGame(GameParams params, std::unique_ptr<LevelRandom> random, QWidget *parent)
    : QWidget(parent)
    , m_contract(CognitiveGameType::reactionTest, params)
    , m_run(new ReactionRun(
          [controller = params.controller, level = params.level] {
              // Asked again at each set-up of the run. A fixed level wins over the controller's,
              // but value_or evaluates its argument either way, so the controller must be valid in
              // both cases.
              return level.value_or(controller->levelFor(CognitiveGameType::reactionTest));
          },
          std::move(random), this))
    , m_progress(gameLabel({}, Fonts::text(13, 500), AppColors::overlay(0.6)))
    , m_area(new ReactionTapArea(m_run, this))
    , m_badge(gameLabel({}, Fonts::icons(40), Qt::white, m_area))
    , m_header(gameLabel({}, Fonts::text(30, 900, 1), Qt::white, m_area))
    , m_message(gameLabel({}, Fonts::text(15, 500), Qt::white, m_area))
    , m_chips(new QWidget(m_area))
    , m_chipRow(new QHBoxLayout(m_chips))
    , m_target(new ReactionCircle(Accent::green, reactionBolt, m_area))
    , m_decoy(new ReactionCircle(Accent::red, reactionClose, m_area))
{
    setObjectName(u"reaction_test_game"_s);
    m_header->setObjectName(u"reaction_header"_s);
    m_message->setObjectName(u"reaction_message"_s);
    m_target->setObjectName(u"reaction_target"_s);
    m_chips->setObjectName(u"reaction_times"_s);
    m_decoy->setObjectName(u"reaction_decoy"_s);
    m_header->setAlignment(Qt::AlignCenter);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    // Texts and chips lie over the tap area; they let presses through so that a tap on a word
    // still counts.
    for (QWidget *passive :
        {static_cast<QWidget *>(m_badge), static_cast<QWidget *>(m_header), static_cast<QWidget *>(m_message), m_chips})
        passive->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_chipRow->setContentsMargins(0, 0, 0, 0);
    m_chipRow->setSpacing(8);

    auto *middle = new QVBoxLayout(m_area);
    middle->setContentsMargins(24, 24, 24, footMargin);
    middle->setSpacing(14);
    middle->addStretch(1);
    middle->addWidget(m_badge, 0, Qt::AlignHCenter);
    middle->addWidget(m_header);
    middle->addWidget(m_message);
    middle->addStretch(1);
    middle->addWidget(m_chips, 0, Qt::AlignHCenter);
    // Kept whether or not a time is shown yet, so the circles' area does not change in a run.
    m_area->setFoot(QFontMetrics(reactionChipFont()).height() + footMargin + footGap);

    const bool embedded = m_contract.params().embedded;
    QWidget *top = adaptiveTopBar(this, u"reaction"_s, embedded, u"S01 • REACTION TEST"_s, Accent::amber, m_progress);
    m_progress->setObjectName(u"reaction_progress"_s);
    if (!embedded) {
        auto *restart = new QPushButton(top);
        restart->setObjectName(u"game_restart"_s);
        restart->setToolTip(u"Restart"_s);
        restart->setFont(Fonts::icons(22));
        restart->setText(QString(QChar(reactionReplay)));
        restart->setFlat(true);
        connect(restart, &QPushButton::clicked, m_run, &ReactionRun::restart);
        top->layout()->addWidget(restart);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *topHolder = new QVBoxLayout;
    topHolder->setContentsMargins(24, 24, 24, 8);
    topHolder->addWidget(top);
    layout->addLayout(topHolder);
    layout->addWidget(m_area, 1);

    connect(m_run, &ReactionRun::changed, this, &ReactionTestGame::refresh);
    connect(m_run, &ReactionRun::finished, this, [this](const CognitiveGameResult &result) {
        // The callback restarts the run, which reads its level again and then waits in the ready
        // phase for a tap.
        m_contract.finish(this, result, std::nullopt, [run = m_run] { run->restart(); });
    });
    // The run was set up before the connections existed, so the first texts need a call of their
    // own.
    refresh();
}

ReactionTestGame::~ReactionTestGame() = default;

void ReactionTestGame::refresh()
{
    const ReactionRun &run = *m_run;
    const int stage = run.stage();
    m_progress->setText(u"Lvl %1 • Trial %2 of %3"_s.arg(run.level()).arg(run.trial()).arg(run.totalTrials()));

    std::optional<QRgb> background;
    std::optional<char16_t> icon;
    QString header;
    QString message;
    switch (run.phase()) {
    case ReactionPhase::ready:
        icon = GameGlyphs::touchApp;
        header = u"READY TO TEST"_s;
        message = u"Tap anywhere on screen to start.\n"_s + reactionInstruction(stage);
        break;
    case ReactionPhase::waiting:
        icon = reactionHourglass;
        header = u"WAIT..."_s;
        // In stage 0 the whole area is the signal, so its colour has to say wait or go. Later
        // stages leave it plain here and rely on the circle.
        if (stage == 0) {
            background = 0xFF7F1D1D;
            message = u"Do not tap yet!"_s;
        } else {
            message = reactionInstruction(stage);
        }
        break;
    case ReactionPhase::decoy:
    // With nothing set, the badge, header and message are all hidden, and during a decoy the red
    // circle stands alone.
    case ReactionPhase::finished:
        break;
    case ReactionPhase::trigger:
        if (stage == 0) {
            background = 0xFF059669;
            icon = reactionBolt;
            header = u"TAP NOW!"_s;
            message = u"TAP! TAP! TAP!"_s;
        }
        break;
    case ReactionPhase::tooEarly:
        background = 0xFF991B1B;
        icon = reactionWarning;
        header = run.lastFalseStartOnDecoy() ? u"THAT WAS RED!"_s : u"TOO EARLY!"_s;
        message = u"Get ready, the next one starts by itself."_s;
        break;
    case ReactionPhase::missed:
        background = 0xFF7C2D12;
        icon = reactionTimerOff;
        header = u"TOO SLOW!"_s;
        message = u"The circle disappeared. Trying again."_s;
        break;
    case ReactionPhase::trialDone: {
        background = 0xFF1E1B4B;
        icon = reactionCheck;
        header = u"%1 ms"_s.arg(run.lastTimeMs());
        // The run raises its trial number only after this pause, so the next stage is looked up
        // one trial ahead. A hit in the last trial skips this phase, so trial() + 1 stays within
        // the run.
        const int nextStage = ReactionDifficulty::stageFor(run.level(), run.trial() + 1, run.totalTrials());
        message
            = nextStage > stage ? u"Harder now: "_s + reactionInstruction(nextStage) : u"Nice! Next one coming..."_s;
        break;
    }
    }
    m_area->setBackground(background ? std::optional<QColor>(QColor::fromRgba(*background)) : std::nullopt);
    // White is used over a phase colour and in the dark theme; the dark ink is left for a light
    // theme with no background.
    const QColor text = background || AppColors::isDark() ? QColor(Qt::white) : QColor::fromRgba(0xFF0F172A);
    setGameLabelColor(m_header, text);
    setGameLabelColor(m_message, text);
    m_badge->setVisible(icon.has_value());
    if (icon) {
        m_badge->setText(QString(QChar(*icon)));
        setGameLabelColor(m_badge, text);
    }
    m_header->setText(header);
    m_header->setVisible(!header.isEmpty());
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());

    const QList<int> &times = run.tally().timesMs;
    // Labels are added but not removed: after a restart the old ones are hidden below and used
    // again. A restart after a run with 6 times keeps 6 hidden labels.
    while (m_chipLabels.size() < times.size()) {
        QLabel *chip = gameLabel({}, reactionChipFont(), text, m_chips);
        m_chipRow->addWidget(chip);
        m_chipLabels.append(chip);
    }
    for (qsizetype i = 0; i < m_chipLabels.size(); ++i) {
        m_chipLabels.at(i)->setVisible(i < times.size());
        if (i < times.size())
            m_chipLabels.at(i)->setText(u"%1 ms"_s.arg(times.at(i)));
        setGameLabelColor(m_chipLabels.at(i), text);
    }
    m_chips->setVisible(!times.isEmpty());

    const int radius = ReactionDifficulty::stage(stage).radius;
    ReactionCircle *target = m_target;
    ReactionCircle *decoy = m_decoy;
    // A radius of 0 means the background is the signal, so there is no circle to place. The run's
    // hit test also uses spotCentre(), so the drawn circle and the accepted taps share a centre.
    if (run.phase() == ReactionPhase::trigger && radius > 0)
        target->place(run.spotCentre(), radius);
    else
        target->hide();
    if (run.phase() == ReactionPhase::decoy)
        decoy->place(run.spotCentre(), radius);
    else
        decoy->hide();
}
