/*
 * Builds the brain-skills card once and afterwards only changes its contents. The constructor lays
 * out the score row, map, legend, domain grid, info line and button with empty texts, then calls
 * refresh to fill them. Each refresh asks the engine for the present state and the one two weeks
 * back, and turns missing values into dashes, hidden labels or the placeholder. The static text
 * helpers decide whether a change or trend is worth a label at all, and refresh relies on that
 * when it picks the colours.
 */
#include "widgets/brain/cognitive_profile_card.h"

#include "data/domain_palette.h"
#include "games/views/game_kit/game_kit_widgets.h"
#include "models/precise_date_time.h"
#include "models/skill_map_scores.h"
#include "services/cognitive_engine.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/brain/skill_map.h"
#include "widgets/brain/skill_map_layout.h"

#include <cmath>
#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// 14 days of 86400 seconds.
constexpr qint64 twoWeeksSeconds = 1209600;
// Two lines of the placeholder, well inside the map's 70 units from either side.
constexpr int placeholderWidth = 220;

QColor profileDomainColor(CognitiveDomain domain, bool dark)
{
    const DomainLook &look = DomainPalette::of(domain);
    return QColor::fromRgba(dark ? look.dark : look.light);
}

QColor riseColor(bool dark)
{
    return QColor::fromRgba(dark ? 0xFF10B981 : 0xFF059669);
}

QColor fallColor(bool dark)
{
    return QColor::fromRgba(dark ? 0xFFEF4444 : 0xFFDC2626);
}

// A short line in a colour, for the legend.
class LegendStroke final : public QWidget
{
public:
    LegendStroke(QColor color, bool dashed)
        : m_color(color)
        , m_dashed(dashed)
    {
        setFixedSize(18, 10);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(QPen(m_color, 2));
        if (!m_dashed) {
            painter.drawLine(QPointF(0, 5), QPointF(18, 5));
            return;
        }
        // Three dashes of 4 px with gaps of 3 cover 0 to 4, 7 to 11 and 14 to 18, which fills the
        // fixed width exactly.
        for (int i = 0; i < 3; ++i)
            painter.drawLine(QPointF(i * 7, 5), QPointF(i * 7 + 4, 5));
    }

private:
    QColor m_color;
    bool m_dashed;
};

// The outlined button that sends the user to train the weakest domain.
class TrainWeakestButton final : public QAbstractButton
{
public:
    // The callback may be empty; a click then does nothing.
    TrainWeakestButton(bool dark, std::function<void()> onPressed)
        : m_dark(dark)
    {
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(44);
        connect(this, &QAbstractButton::clicked, this, [onPressed = std::move(onPressed)] {
            if (onPressed)
                onPressed();
        });
    }

    // Sets the domain that paintEvent takes its colour and icon from, together with the matching
    // text. The card calls it whenever there is a weakest domain.
    void setDomain(CognitiveDomain domain)
    {
        m_domain = domain;
        setText(QStringLiteral("Train ") + label(domain) + QStringLiteral(" in Games"));
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor color = profileDomainColor(m_domain, m_dark);
        QColor border = color;
        border.setAlphaF(m_dark ? 0.5 : 0.4);
        QColor fill = color;
        fill.setAlphaF(0.05);
        painter.setPen(QPen(border, 1));
        painter.setBrush(m_dark ? QBrush(Qt::NoBrush) : QBrush(fill));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        const QFont font = Fonts::text(14, 700);
        const double textWidth = QFontMetricsF(font).horizontalAdvance(text());
        // Centres icon and text as one group: 20 px for the icon, a 6 px gap and the text. In a
        // 300 px button with 150 px of text, left is 62, the text starts at 88 and ends at 238,
        // leaving 62 on the right.
        const double left = (width() - textWidth - 26) / 2;
        MaterialIcons::paint(painter, QRectF(left, 0, 20, height()), DomainPalette::of(m_domain).icon, 18, color);
        painter.setFont(font);
        painter.setPen(color);
        // The rectangle is 2 px wider than the measured text, which leaves a little room before
        // drawText would clip the last letter.
        painter.drawText(QRectF(left + 26, 0, textWidth + 2, height()), Qt::AlignVCenter, text());
    }

private:
    bool m_dark;
    CognitiveDomain m_domain = CognitiveDomain::vorez;
};

} // namespace

// The engine is kept by reference and must outlive the card. The child widgets start without a
// parent and get one when their layouts are attached to the card.
CognitiveProfileCard::CognitiveProfileCard(
    const CognitiveEngine &engine, bool dark, Palette palette, std::function<void()> onTrainWeakest, QWidget *parent)
    : QWidget(parent)
    , m_engine(engine)
    , m_dark(dark)
    , m_palette(palette)
    , m_score(gameLabel(QString(), Fonts::text(34, 800), palette.text))
    , m_caption(gameLabel(QString(), Fonts::text(12.5), palette.muted))
    , m_change(gameLabel(QString(), Fonts::text(13, 700), palette.muted))
    , m_map(new SkillMap(true))
    , m_placeholder(gameLabel(
          QStringLiteral("Play 3 different games to draw your skill map"), Fonts::text(13, 600), palette.muted))
    , m_legend(new QWidget)
    , m_earlierLegend(new QWidget)
    , m_info(gameLabel(QString(), Fonts::text(12), palette.muted))
    , m_train(new TrainWeakestButton(dark, std::move(onTrainWeakest)))
{
    setObjectName(QStringLiteral("brain_skills_card"));
    m_score->setObjectName(QStringLiteral("brain_score"));
    m_caption->setObjectName(QStringLiteral("brain_score_caption"));
    m_change->setObjectName(QStringLiteral("brain_score_change"));
    m_placeholder->setObjectName(QStringLiteral("brain_skill_placeholder"));
    m_legend->setObjectName(QStringLiteral("brain_skill_legend"));
    m_earlierLegend->setObjectName(QStringLiteral("brain_skill_legend_earlier"));
    m_info->setObjectName(QStringLiteral("brain_skills_info"));
    m_train->setObjectName(QStringLiteral("brain_train_weakest"));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(18, 18, 18, 18);
    column->setSpacing(12);

    auto *scoreRow = new QHBoxLayout;
    auto *scoreBlock = new QVBoxLayout;
    scoreBlock->setSpacing(2);
    auto *figure = new QHBoxLayout;
    figure->setSpacing(6);
    figure->addWidget(m_score, 0, Qt::AlignBaseline);
    figure->addWidget(gameLabel(QStringLiteral("/ 1000"), Fonts::text(14, 600), palette.muted), 0, Qt::AlignBaseline);
    figure->addStretch();
    scoreBlock->addLayout(figure);
    scoreBlock->addWidget(m_caption);
    scoreRow->addLayout(scoreBlock, 1);
    scoreRow->addWidget(m_change, 0, Qt::AlignTop);
    column->addLayout(scoreRow);

    auto *mapBox = new QGridLayout;
    m_map->setFixedHeight(270);
    mapBox->addWidget(m_map, 0, 0);
    // The text sits on a plate of the card's colour, so the rings and spokes drawn under it stop
    // at its edge instead of running through its letters.
    m_placeholder->setWordWrap(true);
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setContentsMargins(12, 8, 12, 8);
    m_placeholder->setMaximumWidth(placeholderWidth);
    // Without this the Window colour set below would not be painted and the map would show
    // through.
    m_placeholder->setAutoFillBackground(true);
    QPalette plate = m_placeholder->palette();
    plate.setColor(QPalette::Window, palette.background);
    m_placeholder->setPalette(plate);
    // Shares the map's grid cell and is added after it, so it is stacked on top.
    mapBox->addWidget(m_placeholder, 0, 0, Qt::AlignCenter);
    column->addLayout(mapBox);

    auto *legend = new QHBoxLayout(m_legend);
    legend->setContentsMargins(0, 0, 0, 0);
    legend->setSpacing(6);
    legend->addStretch();
    // The same colour pair as the current outline in SkillMap::paintMap; change both together or
    // the legend no longer matches the map.
    legend->addWidget(new LegendStroke(QColor::fromRgba(dark ? 0xFF38BDF8 : 0xFF0284C7), false));
    legend->addWidget(gameLabel(QStringLiteral("Now · last 10 games each"), Fonts::text(11.5), palette.muted));
    auto *earlier = new QHBoxLayout(m_earlierLegend);
    // The left gap belongs to this part, so it disappears along with it when there is no earlier
    // map.
    earlier->setContentsMargins(10, 0, 0, 0);
    earlier->setSpacing(6);
    earlier->addWidget(new LegendStroke(palette.muted, true));
    earlier->addWidget(gameLabel(QStringLiteral("2 weeks ago"), Fonts::text(11.5), palette.muted));
    legend->addWidget(m_earlierLegend);
    legend->addStretch();
    column->addWidget(m_legend);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(8);
    for (CognitiveDomain domain : allCognitiveDomains()) {
        // The enum value is the index into m_rows, which has four entries, so each domain's value
        // has to lie between 0 and 3.
        const auto index = std::size_t(domain);
        const QColor color = profileDomainColor(domain, dark);
        auto *row = new QWidget;
        // The row's name comes from the domain's label, and the score, trend and badge names are
        // built on it. Changing a label therefore changes these object names too.
        row->setObjectName(QStringLiteral("brain_skill_") + label(domain).toLower());
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        auto *dot = new QWidget;
        dot->setFixedSize(8, 8);
        dot->setAutoFillBackground(true);
        QPalette dotPalette = dot->palette();
        dotPalette.setColor(QPalette::Window, color);
        dot->setPalette(dotPalette);
        line->addWidget(dot);
        line->addWidget(gameLabel(label(domain), Fonts::text(13, 600), palette.text));
        m_rows[index].score = gameLabel(QString(), Fonts::text(13, 800), color);
        m_rows[index].score->setObjectName(row->objectName() + QStringLiteral("_score"));
        line->addWidget(m_rows[index].score);
        m_rows[index].trend = gameLabel(QString(), Fonts::text(11.5, 700), palette.muted);
        m_rows[index].trend->setObjectName(row->objectName() + QStringLiteral("_trend"));
        line->addWidget(m_rows[index].trend);
        line->addStretch();
        auto *badge = new GameChip(QStringLiteral("TRAIN NEXT"), color, 0, 9);
        badge->setObjectName(row->objectName() + QStringLiteral("_badge"));
        m_rows[index].badge = badge;
        line->addWidget(badge);
        // Fills a grid of two columns row by row: index 3 lands in row 1, column 1.
        grid->addWidget(row, int(index) / 2, int(index) % 2);
    }
    column->addLayout(grid);
    m_info->setWordWrap(true);
    column->addWidget(m_info);
    column->addWidget(m_train);
    // Has to come last, as it writes to every label, row and button created above.
    refresh();
}

// Can be called repeatedly: each optional part is shown or hidden anew, so nothing stays behind
// from an earlier state.
void CognitiveProfileCard::refresh()
{
    // One moment serves both the earlier score and the earlier map, so the two describe the same
    // state.
    const PreciseDateTime twoWeeksAgo = PreciseDateTime::now().addSecs(-twoWeeksSeconds);
    const std::optional<int> score = m_engine.trainingIndexAt();
    const std::optional<int> earlierScore = m_engine.trainingIndexAt(twoWeeksAgo);
    m_score->setText(score ? QString::number(*score) : QStringLiteral("—"));
    m_caption->setText(score ? QStringLiteral("Brain score") : QStringLiteral("Brain score · play any game to start"));
    // Needs both scores. With 640 now and 628 two weeks ago the change is 12; if either is missing
    // there is no change to show, rather than one counted from zero.
    const std::optional<int> change = score && earlierScore ? std::optional<int>(*score - *earlierScore) : std::nullopt;
    const std::optional<QString> changeLine = changeText(change);
    m_change->setVisible(changeLine.has_value());
    if (changeLine) {
        m_change->setText(*changeLine);
        // changeText gives a line only for a change that is present and not zero, so the
        // dereference holds and anything not above zero is a fall.
        setGameLabelColor(m_change, *change > 0 ? riseColor(m_dark) : fallColor(m_dark));
    }

    const GameScores scores = m_engine.gameScores();
    const GameScores earlier = m_engine.gameScores(twoWeeksAgo);
    const bool drawsEarlier = SkillMapScores::canDraw(earlier);
    // An earlier state with too little to draw is passed as none, and its legend entry is hidden
    // by the same flag.
    m_map->setValues(scores, drawsEarlier ? std::optional<GameScores>(earlier) : std::nullopt, m_dark);
    const bool draws = SkillMapScores::canDraw(scores);
    m_placeholder->setHidden(draws);
    m_legend->setVisible(draws);
    // This sits inside m_legend, so it stays unseen while the whole legend is hidden, whatever its
    // own flag says.
    m_earlierLegend->setVisible(drawsEarlier);

    const auto domainScores = m_engine.domainScores();
    const std::optional<CognitiveDomain> weakest = m_engine.weakestDomain();
    bool anyTrend = false;
    for (CognitiveDomain domain : allCognitiveDomains()) {
        const DomainRow &row = m_rows[std::size_t(domain)];
        // A domain without an entry and one with an empty score both end up empty here and show a
        // dash.
        const std::optional<double> value = domainScores.value(domain).value_or(std::nullopt);
        row.score->setText(value ? QString::number(std::lround(*value)) : QStringLiteral("—"));
        const std::optional<double> trend = m_engine.domainTrend(domain);
        // Counts a trend even if it is too small for a label. A trend of 3 shows nothing in its
        // row, yet it stops infoLine from promising trends later.
        anyTrend = anyTrend || trend.has_value();
        const std::optional<QString> trendLine = trendText(trend);
        row.trend->setVisible(trendLine.has_value());
        if (trendLine) {
            row.trend->setText(*trendLine);
            // trendText lets through only sizes of 5 and more, so the trend exists and is either
            // clearly up or clearly down.
            setGameLabelColor(row.trend, *trend > 0 ? riseColor(m_dark) : fallColor(m_dark));
        }
        // An empty weakest equals no domain, so at most one row carries the badge. It also needs
        // an overall score, which the button below does not.
        row.badge->setVisible(score && weakest == domain);
    }
    m_info->setText(
        infoLine(SkillMapScores::playedCount(scores), SkillMapLayout::axisCount, score.has_value(), anyTrend));
    // The cast below holds because the constructor puts a TrainWeakestButton into m_train. The
    // domain is set only when there is one, so a hidden button keeps its previous domain.
    m_train->setVisible(weakest.has_value());
    if (weakest)
        static_cast<TrainWeakestButton *>(m_train)->setDomain(*weakest);
}

std::optional<QString> CognitiveProfileCard::changeText(std::optional<int> change)
{
    // No change and a change of zero are treated alike: the label is left out.
    if (!change || *change == 0)
        return std::nullopt;
    // The arrow carries the direction, so the number loses its sign: -12 gives "▼ 12 in 2 weeks".
    return (*change > 0 ? QStringLiteral("▲ ") : QStringLiteral("▼ ")) + QString::number(std::abs(*change))
        + QStringLiteral(" in 2 weeks");
}

std::optional<QString> CognitiveProfileCard::trendText(std::optional<double> trend)
{
    // Compares the unrounded value: 4.9 is dropped although it would round to 5. The rounded
    // number below can therefore never be 0.
    if (!trend || std::abs(*trend) < 5)
        return std::nullopt;
    const long rounded = std::lround(*trend);
    // Only the plus is added by hand, as QString::number writes the minus itself: 7.6 gives "+8"
    // and -7.6 gives "-8".
    return (rounded > 0 ? QStringLiteral("+") : QString()) + QString::number(rounded);
}

// Joins only the sentences that apply. With 5 of 13 played, a score and no trend all three appear;
// with 13 of 13 and a trend only the count is left.
QString CognitiveProfileCard::infoLine(int played, int axes, bool hasScore, bool anyTrend)
{
    QStringList sentences{QStringLiteral("%1 of %2 games played.").arg(played).arg(axes)};
    if (played < axes)
        sentences.append(QStringLiteral("Grey names are games you haven't tried yet."));
    if (hasScore && !anyTrend)
        sentences.append(QStringLiteral("Weekly trends show up after 2 weeks of play."));
    return sentences.join(QLatin1Char(' '));
}

void CognitiveProfileCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_palette.border, 1));
    painter.setBrush(m_palette.background);
    // Inset by half the pen's width so the 1 px border is not cut off at the widget's edge. The
    // children paint after this, on top of the background.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
}
