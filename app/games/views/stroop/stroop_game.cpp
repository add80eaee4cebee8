/*
 * Shows a StroopRun and passes presses back to it. The constructor builds the widgets and connects
 * the run's signals before it restarts the run, because restart() emits changed() at once. Each
 * changed() runs refresh(), which sets the rule, card and buttons from the run's state, while
 * ticked() moves just the time bar. The view counts nothing; what it remembers itself is the
 * rule's tint fade and the button order last laid out. When the run finishes, its result goes to
 * the game contract with a callback that restarts the run.
 */
#include "games/views/stroop/stroop_game.h"

#include "clock.h"
#include "games/views/adaptive_games/adaptive_time_bar.h"
#include "games/views/adaptive_games/adaptive_top_bar.h"
#include "games/views/game_kit/game_fade.h"
#include "games/views/game_kit/game_kit_widgets.h"
#include "games/views/stroop/stroop_run.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "widgets/accent.h"

#include <algorithm>
#include <cmath>
#include <QAbstractButton>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr QRgb stroopIndigo = 0xFF818CF8;
constexpr QRgb stroopBlue = 0xFF1E60FF;
constexpr char16_t stroopReplay = 0xe042;

QFont wordFont()
{
    return Fonts::text(44, 900, 4);
}
// Room beside the word inside its card's border.
constexpr int wordPaddingX = 32;
QFont optionFont()
{
    return Fonts::text(17, 800, 1);
}
constexpr double optionPadding = 12;
// The dot and gap are used both to fit the label in resizeEvent() and to draw it in paintEvent(),
// so a change here keeps the two in step.
constexpr double optionDot = 12;
constexpr double optionGap = 10;

// The font as it is where the text fits the room, else made smaller until it does.
QFont fittingFont(QFont font, const QString &text, double room)
{
    const double advance = QFontMetricsF(font).horizontalAdvance(text);
    // With no room at all, as in a widget narrower than its margins, the full font is kept, since
    // the factor would be zero or negative.
    if (advance <= room || room <= 0)
        return font;
    // Text 200 wide in a room of 150 gives 0.75, so 44 pixels become 33; the truncation errs
    // towards the smaller size.
    const double factor = room / advance;
    // pixelSize() is -1 for a font set in points, so the size is scaled in the unit it was set in.
    // The floor of 1 is there because Qt rejects sizes of zero or less.
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, int(font.pixelSize() * factor)));
    else
        font.setPointSizeF(std::max(1.0, font.pointSizeF() * factor));
    return font;
}

QColor stroopText()
{
    return AppColors::pick(0xFFFFFFFF, 0xFF0F172A);
}

// The colour of an entry of the table as the theme shows it: the word's ink, the answer's dot and
// a label printed in that entry's colour all take this one, so the ink to match is the answer's.
QColor stroopInk(int index)
{
    return AppColors::ink(stroopColors().at(index).color);
}

} // namespace

// One answer: a dot in the option's true colour, then its label in the ink it is printed in. It
// answers on press, timed before anything else runs.
class StroopOptionButton final : public QAbstractButton
{
public:
    StroopOptionButton(int index, QWidget *parent)
        : QAbstractButton(parent)
        , m_index(index)
    {
        setObjectName(u"stroop_option_"_s + stroopColors().at(index).label);
        setText(stroopColors().at(index).label);
        setFont(optionFont());
        setAccessibleName(text());
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(56);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    void setInk(int ink)
    {
        m_ink = ink;
        // The ink changes neither text nor size, so a repaint is enough.
        update();
    }
    int ink() const { return m_ink; }
    QSize sizeHint() const override { return {150, 56}; }

protected:
    // A button narrower than its label takes a smaller size of the font, kept inside its edges.
    void resizeEvent(QResizeEvent *) override
    {
        // Starts from the full font each time, so a button that widens again gets its size back.
        // At a width of 150 the label has 150 - 24 - 12 - 10 = 104.
        setFont(fittingFont(optionFont(), text(), width() - 2 * optionPadding - optionDot - optionGap));
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppColors::overlay(0.12), 1));
        painter.setBrush(AppColors::overlay(0.06));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
        const QFont font = this->font();
        // Rounded up, and given one more pixel when drawn, so a fractional advance does not cut
        // off the last letter.
        const int textWidth = int(std::ceil(QFontMetricsF(font).horizontalAdvance(text())));
        // Centres dot, gap and label as one group: a label of 60 in a width of 150 starts the dot
        // at 34.
        const double left = (width() - (optionDot + optionGap + textWidth)) / 2.0;
        painter.setPen(Qt::NoPen);
        painter.setBrush(stroopInk(m_index));
        painter.drawEllipse(QRectF(left, (height() - optionDot) / 2.0, optionDot, optionDot));
        painter.setFont(font);
        // An ink equal to the button's own index means a label that does not mislead, drawn in the
        // plain text colour. With misleading inks next() shifts the index by 1 to 5 modulo 6, so
        // the two differ there.
        painter.setPen(m_ink == m_index ? stroopText() : stroopInk(m_ink));
        painter.drawText(QRectF(left + optionDot + optionGap, 0, textWidth + 1, height()), Qt::AlignVCenter, text());
    }

private:
    int m_index;
    int m_ink = 0;
};

// The area the word card moves in: the card sits at an alignment from -1 to 1 on each axis.
class StroopWordField final : public QWidget
{
public:
    explicit StroopWordField(QWidget *parent)
        : QWidget(parent)
        , m_word(gameLabel({}, wordFont(), stroopText(), this))
    {
        m_word->setObjectName(u"stroop_word"_s);
        m_word->setAlignment(Qt::AlignCenter);
        m_word->setMinimumSize(220, 110);
        setMinimumHeight(200);
    }
    QLabel *word() const { return m_word; }
    void setWord(const QString &text)
    {
        m_word->setText(text);
        // A new text changes the card's size, and with it the spare room the position is measured
        // in.
        place();
    }
    void setPosition(QPointF position)
    {
        m_position = position;
        place();
    }
    void setBorder(const QColor &color, int width, const QColor &ink)
    {
        QColor glow = ink;
        glow.setAlphaF(0.08);
        // Only restyles the card. refresh() calls setPosition() afterwards, which fits the word
        // again with the new border.
        m_word->setStyleSheet(u"QLabel { border: %1px solid %2; border-radius: 18px; background: %3; }"_s.arg(
            QString::number(width), color.name(QColor::HexArgb), glow.name(QColor::HexArgb)));
    }

protected:
    void resizeEvent(QResizeEvent *) override { place(); }

private:
    void place()
    {
        // The word's own size at most, smaller where the field is too narrow for it, so the
        // longest words stay inside their card.
        m_word->setFont(fittingFont(wordFont(), m_word->text(), width() - wordPaddingX - 2 * m_word->frameWidth()));
        const QSize hint = m_word->sizeHint() + QSize(wordPaddingX, 0);
        // The minimum size applies first and the field's size last, so a small field wins over the
        // minimum and the spare room below is never negative.
        const QSize card = hint.expandedTo(m_word->minimumSize()).boundedTo(size());
        // -1 is the left edge, 0 the centre and 1 the right edge: a card of 220 in a field of 400
        // at 0.5 gets 0.75 of the spare 180, so x is 135.
        const double x = (m_position.x() + 1) / 2 * (width() - card.width());
        const double y = (m_position.y() + 1) / 2 * (height() - card.height());
        m_word->setGeometry(QRect(QPoint(int(x), int(y)), card));
    }

    QLabel *m_word;
    QPointF m_position;
};

// m_ruleTo is copied from m_ruleFrom, so the two must stay declared in that order. Both start as
// the color rule's tint, so a first trial with that rule needs no fade.
StroopGame::StroopGame(GameParams params, std::unique_ptr<LevelRandom> random, QWidget *parent)
    : QWidget(parent)
    , m_contract(CognitiveGameType::stroop, params)
    , m_run(new StroopRun(
          [controller = params.controller, level = params.level] {
              // A level given in the params holds for each replay; without one the controller is
              // asked again.
              return level.value_or(controller->levelFor(CognitiveGameType::stroop));
          },
          std::move(random), this))
    , m_progress(gameLabel({}, Fonts::text(13, 500), AppColors::overlay(0.6)))
    , m_rule(gameLabel({}, Fonts::text(17, 800), accentInk(QColor::fromRgba(stroopIndigo)), this))
    , m_ruleHint(gameLabel({}, Fonts::text(13, 500), AppColors::overlay(0.6), this))
    , m_ruleFade(new GameFade(ruleFadeMs, 1, this))
    , m_ruleFrom(QColor::fromRgba(stroopIndigo))
    , m_ruleTo(m_ruleFrom)
    , m_bar(new AdaptiveTimeBar(this))
    , m_field(new StroopWordField(this))
    , m_grid(new QGridLayout)
{
    setObjectName(u"stroop_game"_s);
    m_rule->setObjectName(u"stroop_rule"_s);
    m_rule->setAlignment(Qt::AlignCenter);
    m_ruleHint->setAlignment(Qt::AlignCenter);
    connect(m_ruleFade, &GameFade::stepped, this,
        [this](double t) { setGameLabelColor(m_rule, accentInk(blendColor(m_ruleFrom, m_ruleTo, t))); });
    m_bar->setObjectName(u"stroop_bar"_s);
    m_bar->setFixedHeight(6);
    m_grid->setSpacing(12);
    // One button per colour is made once and reused, so a position in m_options is a colour index.
    // They stay hidden until refresh() lays out a trial's options.
    for (int index = 0; index < int(stroopColors().size()); ++index) {
        auto *option = new StroopOptionButton(index, this);
        option->hide();
        connect(option, &QAbstractButton::pressed, this, [this, index] {
            const qint64 at = Clock::monotonicMs();
            m_run->select(index, at);
        });
        m_options.append(option);
    }

    const bool embedded = m_contract.params().embedded;
    QWidget *top = adaptiveTopBar(
        this, u"stroop"_s, embedded, u"F02 • STROOP TEST"_s, QColor::fromRgba(stroopIndigo), m_progress);
    m_progress->setObjectName(u"stroop_progress"_s);
    if (!embedded) {
        auto *restart = new QPushButton(top);
        restart->setObjectName(u"game_restart"_s);
        restart->setToolTip(u"Restart"_s);
        restart->setFont(Fonts::icons(22));
        restart->setText(QString(QChar(stroopReplay)));
        restart->setFlat(true);
        // A restart in mid-run drops the counts so far, and no result is sent for that run.
        connect(restart, &QPushButton::clicked, m_run, &StroopRun::restart);
        top->layout()->addWidget(restart);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(14);
    layout->addWidget(top);
    layout->addWidget(m_rule);
    layout->addWidget(m_ruleHint);
    layout->addWidget(m_bar);
    // The field alone stretches, so the spare height goes to the area the card moves in.
    layout->addWidget(m_field, 1);
    layout->addLayout(m_grid);

    connect(m_run, &StroopRun::changed, this, &StroopGame::refresh);
    connect(m_run, &StroopRun::ticked, this, &StroopGame::refreshBar);
    connect(m_run, &StroopRun::finished, this, [this](const CognitiveGameResult &result) {
        m_contract.finish(this, result, std::nullopt, [run = m_run] { run->restart(); });
    });
    m_run->restart();
}

StroopGame::~StroopGame() = default;

void StroopGame::tintRule(const QColor &tint)
{
    // refresh() passes the same tint again when feedback shows; without this check that would
    // start the fade over.
    if (tint == m_ruleTo)
        return;
    // From the tint shown now, so a switch back during a change turns without a jump.
    m_ruleFrom = blendColor(m_ruleFrom, m_ruleTo, m_ruleFade->value());
    // Replaced only after the blend above has used the old target, and the fade restarts last
    // because the blend reads its value.
    m_ruleTo = tint;
    m_ruleFade->restart(0, 1);
}

void StroopGame::refresh()
{
    const StroopRun &run = *m_run;
    m_progress->setText(u"Lvl %1 • Trial %2 of %3"_s.arg(run.level()).arg(run.trialNumber()).arg(run.totalTrials()));
    if (!run.trial())
        return;
    const StroopTrial &trial = *run.trial();
    const bool wordRule = trial.rule == StroopRule::word;
    const QColor tint = QColor::fromRgba(wordRule ? Accent::amber : stroopIndigo);
    m_rule->setText(wordRule ? u"Tap the WORD you read"_s : u"Tap the INK COLOR"_s);
    m_ruleHint->setText(wordRule ? u"Ignore the color this time"_s : u"Not what the word says"_s);
    tintRule(tint);

    // A new trial sets the remaining time back to full without a tick, so the bar is brought up to
    // date here too.
    refreshBar();

    const QColor ink = stroopInk(trial.inkIndex);
    m_field->setWord(stroopColors().at(trial.wordIndex).label);
    // Captures the index by value, since `trial` is a reference into the run, and looks the ink up
    // again at each call.
    setGameLabelColor(m_field->word(), [index = trial.inkIndex] { return stroopInk(index); });
    switch (run.feedback()) {
    case StroopRun::Feedback::none:
        m_field->setBorder(AppColors::overlay(0.12), 2, ink);
        break;
    case StroopRun::Feedback::correct:
        m_field->setBorder(QColor::fromRgba(Accent::green), 3, ink);
        break;
    case StroopRun::Feedback::wrong:
        m_field->setBorder(QColor::fromRgba(Accent::red), 3, ink);
        break;
    }
    // Comes after the word and border are set, as placing the card reads its size hint and frame
    // width.
    m_field->setPosition(run.wordPosition());

    // optionInks runs parallel to options: options {3, 0} with inks {5, 2} print YELLOW in orange
    // and RED in green. This stays ahead of the return below, because the same order can come with
    // new inks.
    for (qsizetype i = 0; i < trial.options.size(); ++i)
        m_options.at(trial.options.at(i))->setInk(trial.optionInks.at(i));
    // Feedback leaves the options as they are, so the buttons are not hidden and shown again under
    // the pointer.
    if (trial.options == m_laidOut)
        return;
    // Laid out again in the trial's order.
    m_laidOut = trial.options;
    // Goes over all the buttons, so colours the new trial leaves out disappear.
    for (StroopOptionButton *option : std::as_const(m_options)) {
        m_grid->removeWidget(option);
        option->setVisible(false);
    }
    for (qsizetype i = 0; i < trial.options.size(); ++i) {
        StroopOptionButton *option = m_options.at(trial.options.at(i));
        // Two to a row: options 0 and 1 fill the first row, 4 and 5 the third.
        m_grid->addWidget(option, int(i / 2), int(i % 2));
        option->setVisible(true);
    }
}

void StroopGame::refreshBar()
{
    const double fraction = m_run->remaining();
    // With a limit of 2000 ms the bar turns red when about 600 are left.
    m_bar->set(fraction, QColor::fromRgba(fraction > 0.3 ? stroopBlue : Accent::red));
}
