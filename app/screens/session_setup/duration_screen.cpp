/*
 * Builds the page where a session length is chosen and paints its cards. A tap on a preset and a
 * value from the custom sheet both end in choose(), which sets m_minutes and m_custom and calls
 * refresh() to bring the cards and the continue button in line. The cards decide nothing
 * themselves: they show what setTexts() and setSelected() last gave them. The custom sheet is
 * awaited in a coroutine that can outlast the page, so the page is held there through a QPointer.
 */
#include "screens/session_setup/duration_screen.h"

#include "navigation/navigator.h"
#include "screens/session_setup/confirmation_screen.h"
#include "screens/session_setup/custom_duration_sheet.h"
#include "screens/session_setup/setup_parts.h"
#include "state/guarded_task.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/accent.h"
#include "widgets/centred_scroll.h"
#include "widgets/custom_button.h"
#include "widgets/desk/desk.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Takes the place of the radio ring on a card made without one.
constexpr char16_t durationEditGlyph = 0xe3c9;

struct DurationPreset
{
    int minutes;
    QString title;
    QString subtitle;
};

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. The cards appear in this order.
const QList<DurationPreset> &durationPresets()
{
    static const QList<DurationPreset> presets{{15, u"15 minutes"_s, u"Quick micro-reset"_s},
        {30, u"30 minutes"_s, u"Pomodoro burst"_s}, {60, u"1 hour"_s, u"Deep vorez session"_s},
        {120, u"2 hours"_s, u"Ultra flow state"_s}};
    return presets;
}

} // namespace

DurationScreen::DurationScreen(VorezController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(u"duration_screen"_s);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(setupAppBar(u"Vorez Duration"_s));

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 4, 20, 12);
    column->setSpacing(12);
    column->addWidget(setupLabel(u"How long do you want to vorez?"_s, 22, 800, &Desk::text, true));
    column->addWidget(
        setupLabel(u"Select your deep work target or set a custom interval."_s, 14, 400, &Desk::mutedText, true));
    column->addSpacing(8);
    for (const DurationPreset &preset : durationPresets()) {
        auto *card = new DurationCard(MaterialIcons::timer, true);
        card->setObjectName(u"duration_preset_"_s + QString::number(preset.minutes));
        card->setTexts(preset.title, preset.subtitle);
        connect(card, &QAbstractButton::clicked, this, [this, minutes = preset.minutes] { choose(minutes, false); });
        column->addWidget(card);
        m_presets.append({preset.minutes, card});
    }
    m_customCard = new DurationCard(MaterialIcons::tune, false);
    m_customCard->setObjectName(u"duration_custom"_s);
    connect(m_customCard, &QAbstractButton::clicked, this, &DurationScreen::pickCustom);
    column->addWidget(m_customCard);
    column->addStretch(1);
    QScrollArea *scroll = plainScroll(content);
    page->addWidget(scroll, 1);

    // The label starts empty because refresh() writes it. The handler reads m_minutes when it is
    // pressed, so the confirmation page gets the latest choice, not the one in force at
    // construction.
    m_continue = new CustomButton(
        QString(),
        [this] {
            if (Navigator *navigator = Navigator::of(this))
                navigator->pushRoute(RouteKind::page, new ConfirmationScreen(m_controller, m_minutes));
        },
        MaterialIcons::chevronRight);
    m_continue->setObjectName(u"duration_continue"_s);
    auto *foot = new QVBoxLayout;
    foot->setContentsMargins(20, 8, 20, 20);
    foot->addWidget(m_continue);
    page->addLayout(foot);
    // Has to come last: refresh() uses the preset cards, m_customCard and m_continue without null
    // checks.
    refresh();
}

// Sets both fields together, since the minutes alone do not tell which card is meant: 60 picked in
// the sheet marks the custom card and leaves "1 hour" unmarked.
void DurationScreen::choose(int minutes, bool custom)
{
    m_minutes = minutes;
    m_custom = custom;
    refresh();
}

// Opens the sheet at the current length. The lambda captures nothing and takes its values as
// parameters, because parameters are copied into the coroutine's frame, while captures would die
// with the temporary lambda at the first suspension.
void DurationScreen::pickCustom()
{
    const QPointer<DurationScreen> self(this);
    guarded(
        [](QPointer<DurationScreen> screen, int minutes) -> QCoro::Task<void> {
            auto picking = CustomDurationSheet::show(screen, minutes);
            const std::optional<int> picked = co_await picking;
            // The page may have been destroyed while the sheet was open, which leaves the pointer
            // null. A sheet closed without a value changes nothing, so an earlier preset or custom
            // choice stays.
            if (screen && picked)
                screen->choose(*picked, true);
        }(self, m_minutes),
        u"[DurationScreen] custom duration: "_s);
}

void DurationScreen::refresh()
{
    // In custom mode no preset is marked, even when its minutes equal the picked ones.
    for (const auto &[minutes, card] : std::as_const(m_presets))
        card->setSelected(!m_custom && minutes == m_minutes);
    if (m_custom)
        m_customCard->setTexts(u"Custom: %1 minutes"_s.arg(m_minutes), u"Tap to change duration"_s);
    else
        m_customCard->setTexts(u"Custom Duration"_s, u"Tap to pick exact minutes"_s);
    m_customCard->setSelected(m_custom);
    m_continue->setText(u"Continue with %1 min"_s.arg(m_minutes));
    m_continue->setAccessibleName(m_continue->text());
    // The label's width changes with the number, as from "5 min" to "120 min", so the layout is
    // told to ask for the size again.
    m_continue->updateGeometry();
}

void DurationScreen::paintEvent(QPaintEvent *)
{
    paintSetupBackground(this);
}

DurationCard::DurationCard(char16_t glyph, bool radioMark, QWidget *parent)
    : QAbstractButton(parent)
    , m_glyph(glyph)
    , m_radio(radioMark)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(72);
}

// The title is kept as the button's own text, which paintEvent() reads back through text(); only
// the subtitle needs a field.
void DurationCard::setTexts(const QString &title, const QString &subtitle)
{
    setText(title);
    setAccessibleName(title);
    m_subtitle = subtitle;
    update();
}

void DurationCard::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

QSize DurationCard::sizeHint() const
{
    return {320, 72};
}

void DurationCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = QColor::fromRgba(Accent::blue);
    QColor tint = accent;
    tint.setAlphaF(0.1);
    // The inset of 1 keeps the border inside the widget: a 1.5 wide pen reaches 0.75 beyond the
    // line it follows.
    const QRectF card = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(m_selected ? QPen(accent, 1.5) : QPen(Desk::hairline(), 1));
    // A selected card is filled with the translucent tint instead of the surface colour, so the
    // page shows through it, and the glyph tile below adds a second layer of the same tint.
    painter.setBrush(m_selected ? tint : Desk::surface());
    painter.drawRoundedRect(card, 16, 16);
    // At the fixed height of 72 the tile's top is (72 - 40) / 2 = 16, equal to its left margin.
    const QRectF glyph(16, (height() - 40) / 2.0, 40, 40);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawRoundedRect(glyph, 12, 12);
    MaterialIcons::paint(painter, glyph, m_glyph, 22, accent);

    const QRectF mark(width() - 16 - 22, (height() - 22) / 2.0, 22, 22);
    if (m_radio) {
        painter.setPen(QPen(m_selected ? accent : Desk::controlBorder(), 2));
        painter.setBrush(Qt::NoBrush);
        // The 2 wide pen is centred on the outline, so pulling the 22 wide square in by 1 makes
        // the ring's outer edge meet it exactly. The dot below is 22 - 12 = 10 wide.
        painter.drawEllipse(mark.adjusted(1, 1, -1, -1));
        if (m_selected) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(accent);
            painter.drawEllipse(mark.adjusted(6, 6, -6, -6));
        }
    } else {
        MaterialIcons::paint(painter, mark, durationEditGlyph, 20, Desk::mutedText());
    }

    // The text gets what lies between tile and mark. At a width of 320 it starts at 56 + 14 = 70,
    // the mark at 282, and the room is 282 - 12 - 70 = 200. On a very narrow card the room stops
    // at 0 instead of going negative.
    const double left = glyph.right() + 14;
    const double room = qMax(0.0, mark.left() - 12 - left);
    const QFont titleFont = Fonts::text(15.5, 700);
    const QFont subtitleFont = Fonts::text(12.5);
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF subtitleMetrics(subtitleFont);
    // Centres the two lines and the gap of 2 between them as one block, whatever heights the fonts
    // have.
    const double top = (height() - titleMetrics.height() - 2 - subtitleMetrics.height()) / 2;
    painter.setFont(titleFont);
    painter.setPen(Desk::text());
    painter.drawText(QRectF(left, top, room, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
        titleMetrics.elidedText(text(), Qt::ElideRight, room));
    painter.setFont(subtitleFont);
    painter.setPen(Desk::mutedText());
    painter.drawText(QRectF(left, top + titleMetrics.height() + 2, room, subtitleMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter, subtitleMetrics.elidedText(m_subtitle, Qt::ElideRight, room));
}
