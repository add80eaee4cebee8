/*
 * Shows two stacked pages under a title bar and keeps the visible one in step with a notifier
 * owned outside. Taps on the segments enter through switchSubTab, outside changes through
 * onSubTabNotifierChanged, and both end in showSubTab, which alone moves the segments and the
 * stack after construction. The pill takes its text from the controller on each change
 * notification and pushes the rewards page when clicked. Both custom buttons paint themselves from
 * their text and font, so their measurements and drawing code have to agree.
 */
#include "screens/hub/stellwick_hub_screen.h"

#include "navigation/navigator.h"
#include "screens/brain/brain_training_screen.h"
#include "screens/progress/progress_screen.h"
#include "screens/rewards/rewards_screen.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/accent.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text_label.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// The app bar's pill: a lightning glyph, the XP balance (or "Rewards" before the wallet is known)
// and a chevron.
class HubRewardsPill final : public QAbstractButton
{
public:
    HubRewardsPill()
    {
        setObjectName(u"stellwick_hub_rewards"_s);
        setCursor(Qt::PointingHandCursor);
        setFont(Fonts::text(13, 700));
        // With a fixed policy the layout gives the pill exactly its size hint, so the width
        // follows the label.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        // The two glyphs and 28 px of gaps add 60 px to the text: a 50 px label makes a 110 px
        // pill. These numbers pair with the offsets in paintEvent, so change them together.
        return {int(QFontMetricsF(font()).horizontalAdvance(text())) + 2 * glyphSide + 28, 34};
    }

    void setLabel(const QString &label)
    {
        if (label == text())
            return;
        setText(label);
        // The size hint depends on the text, so the layout has to ask for it again; update() alone
        // would repaint a longer label in the old width.
        updateGeometry();
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset keeps the antialiased edge of the shape inside the widget.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QColor fill = QColor::fromRgba(Accent::amber);
        fill.setAlphaF(0.14);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        const QColor amber = QColor::fromRgba(Accent::amber);
        MaterialIcons::paint(painter, QRectF(10, 0, glyphSide, height()), MaterialIcons::bolt, glyphSide, amber);
        painter.setPen(Desk::text());
        painter.setFont(font());
        // The label starts at 30, after the 10 px margin, the bolt and a 4 px gap. In a 110 px
        // pill it gets 54 px, ending at 84, and the chevron starts at 86. That leaves 4 px more
        // than the 50 px text, which absorbs the fraction sizeHint cuts off.
        const QRectF label(10 + glyphSide + 4, 0, width() - 2 * glyphSide - 24, height());
        painter.drawText(label, Qt::AlignVCenter | Qt::AlignLeft, text());
        MaterialIcons::paint(painter, QRectF(width() - glyphSide - 8, 0, glyphSide, height()),
            MaterialIcons::chevronRight, glyphSide, Desk::mutedText());
    }

private:
    static constexpr int glyphSide = 16;
};

// One half of the Games / Progress switch, filled with the accent colour while its page shows.
class HubSegment final : public QAbstractButton
{
public:
    HubSegment(const QString &key, const QString &label, char16_t glyph)
        : m_glyph(glyph)
    {
        setObjectName(key);
        setText(label);
        setCursor(Qt::PointingHandCursor);
        setFont(Fonts::text(14, 700));
        setFixedHeight(40);
    }

    void setSelected(bool selected)
    {
        if (selected == m_selected)
            return;
        m_selected = selected;
        update();
    }
    bool selected() const { return m_selected; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgba(Accent::blue));
            painter.drawRoundedRect(QRectF(rect()).adjusted(3, 3, -3, -3), 10, 10);
        }
        const QColor color = m_selected ? QColor(Qt::white) : Desk::mutedText();
        const QFontMetricsF metrics(font());
        // Glyph, 6 px gap and text are centred as one block. With 54 px of text the block is 80
        // px, so in a 160 px segment it starts at 40 and the text at 66.
        const double width = 20 + 6 + metrics.horizontalAdvance(text());
        const double left = (this->width() - width) / 2;
        MaterialIcons::paint(painter, QRectF(left, 0, 20, height()), m_glyph, 20, color);
        painter.setPen(color);
        painter.setFont(font());
        // The extra pixel keeps rounding of the measured width from clipping the last letter.
        painter.drawText(QRectF(left + 26, 0, width - 26 + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    char16_t m_glyph;
    bool m_selected = false;
};

StellwickHubScreen::StellwickHubScreen(VorezController &controller, ValueNotifier<int> &subTab, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_subTab(subTab)
    , m_selected(subTab.value())
    , m_pill(new HubRewardsPill)
    , m_games(new HubSegment(u"stellwick_hub_games"_s, u"Games"_s, MaterialIcons::sportsEsports))
    , m_progress(new HubSegment(u"stellwick_hub_progress"_s, u"Progress"_s, MaterialIcons::barChart))
    , m_pages(new QStackedWidget)
    , m_brain(new BrainTrainingScreen(controller, true))
{
    setObjectName(u"stellwick_hub"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(20, 14, 20, 10);
    auto *title = new DeskTextLabel(u"Vorez"_s, Fonts::text(24, 800), &Desk::text);
    title->setObjectName(u"stellwick_hub_title"_s);
    bar->addWidget(title);
    bar->addStretch(1);
    bar->addWidget(m_pill);
    column->addLayout(bar);

    auto *switcher = new QWidget;
    switcher->setObjectName(u"stellwick_hub_switch"_s);
    auto *halves = new QHBoxLayout(switcher);
    halves->setContentsMargins(20, 0, 20, 10);
    halves->setSpacing(0);
    halves->addWidget(m_games, 1);
    halves->addWidget(m_progress, 1);
    column->addWidget(switcher);

    // The order of insertion sets the page numbers: 0 games, 1 progress. showSubTab passes the
    // sub-tab value straight to the stack, so a page inserted before these would break the
    // mapping.
    m_pages->addWidget(m_brain);
    // The page gets two ways out: one writes the route "view_session" to the controller's
    // deep-link notifier, the other returns to the games through switchSubTab, so the shared
    // notifier follows too.
    m_pages->addWidget(new ProgressScreen(
        controller, [this] { m_controller.deepLinkRoute().setValue(u"view_session"_s); }, [this] { switchSubTab(0); }));
    column->addWidget(m_pages, 1);

    connect(m_games, &QAbstractButton::clicked, this, [this] { switchSubTab(0); });
    connect(m_progress, &QAbstractButton::clicked, this, [this] { switchSubTab(1); });
    connect(m_pill, &QAbstractButton::clicked, this, &StellwickHubScreen::openRewards);
    connect(&subTab, &ValueNotifierBase::changed, this, &StellwickHubScreen::onSubTabNotifierChanged);
    // Only the pill follows the controller; the pages keep themselves current.
    const auto refreshPill = [this] {
        const std::optional<int> balance = m_controller.xpBalance();
        // An empty balance means it is not known yet; a known balance of zero still shows as "0
        // XP".
        m_pill->setLabel(balance ? u"%1 XP"_s.arg(*balance) : u"Rewards"_s);
    };
    connect(&controller, &ChangeNotifier::changed, this, refreshPill);
    refreshPill();
    // The segments and the stack are set here for the first time. m_selected may hold whatever
    // value the notifier had, and this call brings it down to 0 or 1.
    showSubTab(m_selected);
}

QString StellwickHubScreen::pillText() const
{
    return m_pill->text();
}

void StellwickHubScreen::switchSubTab(int index)
{
    // Showing the page comes before writing the notifier: when the write signals back,
    // onSubTabNotifierChanged finds m_selected already equal and does nothing. In the other order
    // the handler would switch the page first and this call would repeat it.
    showSubTab(index);
    if (m_subTab.value() != index)
        m_subTab.setValue(index);
}

void StellwickHubScreen::onSubTabNotifierChanged()
{
    const int value = m_subTab.value();
    if (value != m_selected)
        showSubTab(value);
}

void StellwickHubScreen::showSubTab(int index)
{
    // A value other than 1 falls back to the games page, so m_selected stays a valid stack index:
    // 2 or -1 from the notifier gives 0.
    m_selected = index == 1 ? 1 : 0;
    m_games->setSelected(m_selected == 0);
    m_progress->setSelected(m_selected == 1);
    m_pages->setCurrentIndex(m_selected);
}

void StellwickHubScreen::openRewards()
{
    // Without an enclosing navigator the tap does nothing, and no rewards screen is created.
    if (Navigator *navigator = Navigator::of(this))
        navigator->pushRoute(RouteKind::page, new RewardsScreen(m_controller));
}

void StellwickHubScreen::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), AppColors::pick(0xFF080D1A, 0xFFF8FAFC));
}
