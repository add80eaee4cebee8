/*
 * Draws a DigitSpanRun and feeds it key presses. The constructor builds the widgets, connects the
 * run's changed signal to refresh() and its finished signal to the contract, and only then starts
 * the run, because start() emits changed at once. The keys call the run and touch no widget
 * themselves; the run's signal leads back to refresh(), which redraws from the run's state.
 * Sequence, entry and phase live in the run, so the view has no copy to keep in step.
 */
#include "games/views/digit_span/digit_span_game.h"

#include "games/views/adaptive_games/adaptive_top_bar.h"
#include "games/views/digit_span/digit_span_run.h"
#include "games/views/game_kit/game_kit_widgets.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "widgets/accent.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr QRgb digitSpanCyan = 0xFF22D3EE;
constexpr QRgb digitSpanGrey = 0xFF64748B;
// These two are private-use code points: they show as symbols only in the icon font, so a key that
// uses them must set that font.
constexpr char16_t digitSpanBackspace = 0xe14a;
constexpr char16_t digitSpanCheck = 0xe5ca;

// Joins the digits without separators, so 4, 0, 7 reads "407".
QString digitsText(const QList<int> &digits)
{
    QString text;
    for (int digit : digits)
        text += QString::number(digit);
    return text;
}

} // namespace

// The large disc with a green ring that shows the digit on display.
class DigitSpanDisc final : public QWidget
{
public:
    explicit DigitSpanDisc(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(160, 160);
    }
    void setDigit(const QString &digit)
    {
        // refresh() sets the digit on every change of the run, so an unchanged one skips the
        // repaint. Two equal digits in a row still show as two, because the run blanks the disc
        // between them.
        if (digit == m_digit)
            return;
        m_digit = digit;
        update();
    }
    const QString &digit() const { return m_digit; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor::fromRgba(Accent::green), 4));
        painter.setBrush(AppColors::overlay(0.05));
        // Half of the 4 pixel pen falls outside the ellipse's outline; the 3 pixel inset keeps the
        // ring from being cut off at the widget's edge.
        painter.drawEllipse(QRectF(rect()).adjusted(3, 3, -3, -3));
        painter.setFont(Fonts::text(72, 800));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignCenter, m_digit);
    }

private:
    QString m_digit;
};

// Member order matters here: params is moved into m_contract first, and the run then reads its
// level from there, so params itself must not be used afterwards. buildKeypad() can run in this
// list because its key handlers read m_run only when pressed.
DigitSpanGame::DigitSpanGame(GameParams params, std::unique_ptr<LevelRandom> random, QWidget *parent)
    : QWidget(parent)
    , m_contract(CognitiveGameType::digitSpan, std::move(params))
    , m_run(new DigitSpanRun(m_contract.difficultyLevel(), std::move(random), this))
    , m_status(gameLabel({}, Fonts::text(13, 500), QColor::fromRgba(digitSpanGrey)))
    , m_banner(gameLabel({}, Fonts::text(15, 600), AppColors::overlay(0.8)))
    , m_disc(new DigitSpanDisc(this))
    , m_boxes(new QWidget(this))
    , m_boxRow(new QHBoxLayout(m_boxes))
    , m_keypad(buildKeypad())
{
    setObjectName(u"digit_span_game"_s);
    m_banner->setObjectName(u"digit_span_banner"_s);
    m_banner->setAlignment(Qt::AlignCenter);
    m_disc->setObjectName(u"digit_span_disc"_s);
    m_boxes->setObjectName(u"digit_span_boxes"_s);
    m_boxRow->setContentsMargins(0, 0, 0, 0);
    m_boxRow->setSpacing(8);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    layout->addWidget(adaptiveTopBar(
        this, u"digit_span"_s, m_contract.params().embedded, u"M02 • DIGIT SPAN"_s, Accent::green, m_status));
    layout->addWidget(m_banner);
    layout->addStretch(1);
    layout->addWidget(m_disc, 0, Qt::AlignCenter);
    layout->addWidget(m_boxes, 0, Qt::AlignCenter);
    layout->addStretch(1);
    layout->addWidget(m_keypad, 0, Qt::AlignHCenter);

    connect(m_run, &DigitSpanRun::changed, this, &DigitSpanGame::refresh);
    // The contract gets the result together with a callback that starts this same run again, so a
    // replay keeps the widgets, the connections and the level.
    connect(m_run, &DigitSpanRun::finished, this, [this](const CognitiveGameResult &result) {
        m_contract.finish(this, result, std::nullopt, [run = m_run] { run->start(); });
    });
    m_run->start();
}

DigitSpanGame::~DigitSpanGame() = default;

QWidget *DigitSpanGame::buildKeypad()
{
    auto *keypad = new QWidget(this);
    keypad->setObjectName(u"digit_span_keypad"_s);
    keypad->setMaximumWidth(320);
    auto *grid = new QGridLayout(keypad);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(10);
    static const char16_t *const labels[] = {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9", u"DEL", u"0", u"OK"};
    for (int i = 0; i < 12; ++i) {
        const QString label = QString::fromUtf16(labels[i]);
        auto *key = new QPushButton(keypad);
        key->setObjectName(u"digit_span_key_"_s + label);
        key->setMinimumHeight(56);
        // The DEL and OK keys show icon code points as their text, which mean nothing when read
        // aloud, so the plain label serves as the accessible name.
        key->setAccessibleName(label);
        if (label == u"DEL"_s || label == u"OK"_s) {
            key->setFont(Fonts::icons(24));
            key->setText(QString(QChar(label == u"OK"_s ? digitSpanCheck : digitSpanBackspace)));
        } else {
            key->setFont(Fonts::text(22, 700));
            key->setText(label);
        }
        if (label == u"OK"_s)
            key->setStyleSheet(u"QPushButton { background: #22C55E; color: white; border-radius: 12px; }"_s);
        // Keys answer on press, as every game does.
        connect(key, &QPushButton::pressed, this, [this, label] {
            // Only the ten digit labels reach toInt(), so it can't fail and pass on a false 0.
            // Presses at the wrong moment need no check here, since the run ignores them outside
            // its input phase.
            if (label == u"DEL"_s)
                m_run->deleteDigit();
            else if (label == u"OK"_s)
                m_run->submit();
            else
                m_run->typeDigit(label.toInt());
        });
        // Three keys to a row: index 10, the "0", lands in row 3, column 1, between DEL and OK.
        grid->addWidget(key, i / 3, i % 3);
    }
    return keypad;
}

void DigitSpanGame::refresh()
{
    const DigitSpanRun &run = *m_run;
    using Phase = DigitSpanRun::Phase;
    m_status->setText(u"Lvl %1 • Round %2 • %3 Digits"_s.arg(run.level()).arg(run.round()).arg(run.span()));
    const bool displaying = run.phase() == Phase::displaying;
    const bool feedback = run.phase() == Phase::feedback;
    // The finished phase matches none of these branches, so the banner keeps the last round's
    // verdict.
    if (displaying) {
        m_banner->setText(u"Watch closely! Memorize the digits."_s);
        setGameLabelColor(m_banner, AppColors::overlay(0.8));
    } else if (run.phase() == Phase::input) {
        m_banner->setText(u"Enter the numbers in exact forward order"_s);
        setGameLabelColor(m_banner, AppColors::overlay(0.8));
    } else if (feedback) {
        m_banner->setText(run.lastAnswerCorrect() ? u"Correct sequence! ✓"_s
                                                  : u"Incorrect. Sequence was "_s + digitsText(run.sequence()));
        setGameLabelColor(m_banner, accentInk(QColor::fromRgba(run.lastAnswerCorrect() ? Accent::green : Accent::red)));
    }
    m_disc->setVisible(displaying);
    // No digit is on show during the lead-in and the blanks; the empty string then clears the
    // disc.
    m_disc->setDigit(run.shownDigit() ? QString::number(*run.shownDigit()) : QString());
    m_boxes->setVisible(!displaying);
    m_keypad->setVisible(!displaying);

    // Boxes are added as the span grows and never removed. After a run that reached five digits, a
    // replay starting at three reuses the first three and hides the other two below.
    while (m_boxLabels.size() < run.sequence().size()) {
        QLabel *box = gameLabel({}, Fonts::text(24, 800), AppColors::overlay(0.9), m_boxes);
        box->setObjectName(u"digit_span_box_%1"_s.arg(m_boxLabels.size()));
        box->setAlignment(Qt::AlignCenter);
        box->setFixedSize(44, 56);
        m_boxRow->addWidget(box);
        m_boxLabels.append(box);
    }
    for (qsizetype i = 0; i < m_boxLabels.size(); ++i) {
        QLabel *box = m_boxLabels.at(i);
        box->setVisible(i < run.sequence().size());
        const bool filled = i < run.entry().size();
        box->setText(filled ? QString::number(run.entry().at(i)) : QString());
        QRgb border = filled ? digitSpanCyan : digitSpanGrey;
        // During feedback the verdict's colour replaces the filled or empty colour on every box,
        // including boxes left empty by a short entry.
        if (feedback)
            border = run.lastAnswerCorrect() ? Accent::green : Accent::red;
        // name() gives the colour as #rrggbb, without the alpha byte.
        box->setStyleSheet(
            u"QLabel { border: 2px solid %1; border-radius: 10px; }"_s.arg(QColor::fromRgba(border).name()));
    }
}
