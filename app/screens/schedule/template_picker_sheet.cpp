/*
 * Shows the templates as a two-column grid in a bottom sheet and turns a tap into the choice its
 * caller is waiting for. pick() opens the sheet through the navigator and suspends until it is
 * popped. A tile's click pops it with a choice, while a long press on a template that is not built
 * in calls onDelete and pops it with none. The tile tells the two gestures apart: a timer started
 * on the press decides whether the release still counts as a click.
 */
#include "screens/schedule/template_picker_sheet.h"

#include "clock_timer.h"
#include "data/schedule_icons.h"
#include "desktop/schedule/schedule_glyphs.h"
#include "navigation/navigator.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/accent.h"
#include "widgets/blocking/sheet_parts.h"
#include "widgets/clamped_text.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text_label.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The inset on both sides: text widths are the tile's width less twice this. Measuring, placing
// and painting share it and must agree.
constexpr int tileTextLeft = 12;
// Where the tagline begins and the title's box ends; the title starts at 42, which leaves it 20
// pixels.
constexpr int tileLineTop = 62;
// The width of a tile on a phone: a wider sheet makes its tiles wider, never taller, so that a
// tile does not stand half empty.
constexpr int phoneTileWidth = 176;

// A tile of the grid, 1.35 times as wide as high; a press held for half a second is a long press,
// and then no click follows.
class TemplateTile final : public QAbstractButton
{
public:
    // An empty onLongPress means the tile knows no long press, and a press of whatever length
    // stays a click.
    TemplateTile(const QString &key, char16_t icon, const QString &title, const QString &line, bool highlighted,
        std::function<void()> onLongPress)
        : m_icon(icon)
        , m_highlighted(highlighted)
        , m_onLongPress(std::move(onLongPress))
        , m_hold(new ClockTimer(this))
        , m_line(new ClampedText(
              line, 2, Fonts::text(12), [highlighted] { return highlighted ? QColor(Qt::white) : Desk::mutedText(); },
              std::nullopt, this))
    {
        setObjectName(key);
        setText(title);
        setAccessibleName(title);
        setAccessibleDescription(line);
        setCursor(Qt::PointingHandCursor);
        QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // Without this flag a layout would not ask heightForWidth(), and the tiles would not
        // follow the sheet's width.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        // The tagline lies over the button as a child, so it has to let presses through to the
        // tile.
        m_line->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_hold->setSingleShot(true);
        QObject::connect(m_hold, &ClockTimer::timeout, this, [this] {
            // Set before the callback, which closes the sheet, so the release that follows is
            // already known not to be a click.
            m_longPressed = true;
            m_onLongPress();
        });
    }
    QString line() const { return m_line->text(); }

    bool hasHeightForWidth() const override { return true; }
    // At width 160 the shape asks for 160 / 1.35, rounded to 119. At 300 the width counts as 176
    // only, which gives 130. A tagline 34 high needs 62 + 34 + 10 = 106, so the shape wins in both
    // cases; a taller tagline can win instead.
    int heightForWidth(int width) const override
    {
        // Never so low that the name and both lines of the tagline would be cut.
        const int content = tileLineTop + m_line->heightForWidth(width - 2 * tileTextLeft) + 10;
        return std::max(content, int(std::lround(std::min(width, phoneTileWidth) / 1.35)));
    }
    QSize sizeHint() const override { return {160, heightForWidth(160)}; }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // Clears what an earlier long press left behind, or the next tap would be swallowed.
        m_longPressed = false;
        if (m_onLongPress)
            m_hold->start(TemplatePickerSheet::longPressMs);
        QAbstractButton::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A release before the time is up must stop the timer, or the long press would still fire
        // after the click.
        m_hold->stop();
        if (m_longPressed) {
            // The base class would emit clicked() on this release, so it is passed over and the
            // pressed look is cleared by hand.
            setDown(false);
            event->accept();
            return;
        }
        QAbstractButton::mouseReleaseEvent(event);
    }
    // The tile has no layout, so the tagline is placed here whenever the size changes, with the
    // same width that heightForWidth() measures.
    void resizeEvent(QResizeEvent *) override
    {
        const int width = this->width() - 2 * tileTextLeft;
        m_line->setGeometry(tileTextLeft, tileLineTop, width, m_line->heightForWidth(width));
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(m_highlighted ? QColor::fromRgba(Accent::indigo) : Desk::hairline(), 1));
        painter.setBrush(m_highlighted ? QColor::fromRgba(0xFF312E81) : Desk::surface());
        // Half a pixel inwards keeps the one-pixel outline inside the tile and on whole pixels.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
        const QColor ink = m_highlighted ? QColor(Qt::white) : Desk::text();
        MaterialIcons::paint(painter, QRectF(tileTextLeft, 12, 24, 24), m_icon, 22,
            m_highlighted ? ink : QColor::fromRgba(Accent::indigo));
        painter.setPen(ink);
        painter.setFont(Fonts::text(14, 700));
        const QRect title(tileTextLeft, 42, width() - 2 * tileTextLeft, tileLineTop - 42);
        // The title gets a single line and ends in an ellipsis when it is too wide.
        painter.drawText(title, Qt::AlignLeft | Qt::AlignTop,
            painter.fontMetrics().elidedText(text(), Qt::ElideRight, title.width()));
    }

private:
    char16_t m_icon;
    bool m_highlighted;
    bool m_longPressed = false;
    std::function<void()> m_onLongPress;
    ClockTimer *m_hold;
    ClampedText *m_line;
};

} // namespace

TemplatePickerSheet::TemplatePickerSheet(
    QList<ScheduleTemplate> templates, std::function<void(const QString &id)> onDelete, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"template_picker"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 10, 20, 20);
    column->setSpacing(8);
    column->addWidget(makeSheetHandle(), 0, Qt::AlignHCenter);
    column->addSpacing(4);
    auto *heading = new QLabel(u"Start from a template"_s);
    heading->setFont(Fonts::text(20, 700));
    column->addWidget(heading);
    auto *line = new DeskTextLabel(
        u"Pick one and adjust the time, days and apps before saving."_s, Fonts::text(14), &Desk::mutedText);
    line->setObjectName(u"template_picker_line"_s);
    line->setWordWrap(true);
    column->addWidget(line);
    auto *grid = new QGridLayout;
    grid->setSpacing(10);
    // The one way out for all tiles. Popping without a value is what makes pick() return no
    // choice.
    const auto close = [this](std::optional<TemplateChoice> choice) {
        if (Navigator *navigator = Navigator::of(this)) {
            if (choice)
                navigator->pop(*choice);
            else
                navigator->pop();
        }
    };
    auto *custom
        = new TemplateTile(u"template_custom"_s, ScheduleGlyphs::edit, u"Custom"_s, u"Start from scratch"_s, true, {});
    connect(custom, &QAbstractButton::clicked, this, [close] { close(TemplateChoice{.custom = true, .shape = {}}); });
    grid->addWidget(custom, 0, 0);
    for (qsizetype i = 0; i < templates.size(); ++i) {
        // A copy, because the list is gone once the constructor ends while the callbacks below
        // live as long as the tiles.
        const ScheduleTemplate shape = templates.at(i);
        std::function<void()> longPress;
        if (!shape.builtIn) {
            // Removal comes before the pop, and the id is held by value, so neither depends on the
            // sheet after it has closed.
            longPress = [close, onDelete, id = shape.id] {
                if (onDelete)
                    onDelete(id);
                close(std::nullopt);
            };
        }
        auto *tile = new TemplateTile(u"template_"_s + shape.id, ScheduleIcons::of(shape.iconKey).unicode(), shape.name,
            shape.builtIn ? shape.tagline : u"Yours \u2022 "_s + shape.tagline, false, longPress);
        connect(tile, &QAbstractButton::clicked, this,
            [close, shape] { close(TemplateChoice{.custom = false, .shape = shape}); });
        // "Custom" holds cell 0, so template i takes cell i + 1: the first goes to row 0, column
        // 1, the second to row 1, column 0, the third to row 1, column 1.
        grid->addWidget(tile, int((i + 1) / 2), int((i + 1) % 2));
    }
    auto *body = new QWidget;
    body->setLayout(grid);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The tiles scroll in whatever height the sheet has; asking for all of it would make the
    // sheet scroll too, one bar beside the other.
    scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    scroll->setWidget(body);
    scroll->viewport()->setAutoFillBackground(false);
    // setWidget() switches the body's background fill on, so this has to come after it; otherwise
    // the fill would hide the surface painted by paintEvent().
    body->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
}

void TemplatePickerSheet::paintEvent(QPaintEvent *)
{
    paintSheetSurface(this, 28);
}

// Without a context or a navigator it returns no choice, and the sheet is not even created.
// Otherwise the caller is resumed when the sheet closes, and a dismissal looks the same as a
// removed template.
QCoro::Task<std::optional<TemplateChoice>> TemplatePickerSheet::pick(
    QWidget *context, QList<ScheduleTemplate> templates, std::function<void(const QString &id)> onDelete)
{
    Navigator *navigator = context ? Navigator::of(context) : nullptr;
    if (!navigator)
        co_return std::nullopt;
    auto picking = navigator->showBottomSheet<TemplateChoice>(
        new TemplatePickerSheet(std::move(templates), std::move(onDelete)), {.heightFactor = 0.75});
    const std::optional<TemplateChoice> choice = co_await std::move(picking);
    co_return choice;
}
