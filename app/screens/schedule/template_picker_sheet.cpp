#include "screens/schedule/template_picker_sheet.h"

#include "clock_timer.h"
#include "data/schedule_icons.h"
#include "desktop/schedule/schedule_glyphs.h"
#include "navigation/navigator.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/desk/desk.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A tile of the grid; a press held for half a second is a long press, and then no click follows.
class TemplateTile final : public QAbstractButton
{
public:
    TemplateTile(const QString &key, char16_t icon, const QString &title, const QString &line, bool highlighted,
        std::function<void()> onLongPress)
        : m_icon(icon)
        , m_line(line)
        , m_highlighted(highlighted)
        , m_onLongPress(std::move(onLongPress))
        , m_hold(new ClockTimer(this))
    {
        setObjectName(key);
        setText(title);
        setAccessibleName(title);
        setAccessibleDescription(line);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(96);
        m_hold->setSingleShot(true);
        QObject::connect(m_hold, &ClockTimer::timeout, this, [this] {
            m_longPressed = true;
            m_onLongPress();
        });
    }
    QString line() const { return m_line; }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        m_longPressed = false;
        if (m_onLongPress)
            m_hold->start(TemplatePickerSheet::longPressMs);
        QAbstractButton::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        m_hold->stop();
        if (m_longPressed) {
            setDown(false);
            event->accept();
            return;
        }
        QAbstractButton::mouseReleaseEvent(event);
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(m_highlighted ? QColor::fromRgba(0xFF6366F1) : Desk::hairline(), 1));
        painter.setBrush(m_highlighted ? QColor::fromRgba(0xFF312E81) : Desk::surface());
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
        const QColor ink = m_highlighted ? QColor(Qt::white) : Desk::text();
        MaterialIcons::paint(
            painter, QRectF(12, 12, 24, 24), m_icon, 22, m_highlighted ? ink : QColor::fromRgba(0xFF6366F1));
        painter.setPen(ink);
        painter.setFont(Fonts::text(14, 700));
        const QRect text = rect().adjusted(12, 42, -12, -8);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignTop,
            painter.fontMetrics().elidedText(this->text(), Qt::ElideRight, text.width()));
        painter.setFont(Fonts::text(12));
        painter.setPen(m_highlighted ? ink : Desk::mutedText());
        painter.drawText(text.adjusted(0, 20, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_line);
    }

private:
    char16_t m_icon;
    QString m_line;
    bool m_highlighted;
    bool m_longPressed = false;
    std::function<void()> m_onLongPress;
    ClockTimer *m_hold;
};

} // namespace

TemplatePickerSheet::TemplatePickerSheet(
    QList<ScheduleTemplate> templates, std::function<void(const QString &id)> onDelete, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"template_picker"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(8);
    auto *heading = new QLabel(u"Start from a template"_s);
    heading->setFont(Fonts::text(20, 700));
    column->addWidget(heading);
    auto *line = new QLabel(u"Pick one and adjust the time, days and apps before saving."_s);
    line->setWordWrap(true);
    column->addWidget(line);
    auto *grid = new QGridLayout;
    grid->setSpacing(10);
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
        const ScheduleTemplate shape = templates.at(i);
        std::function<void()> longPress;
        if (!shape.builtIn) {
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
        grid->addWidget(tile, int((i + 1) / 2), int((i + 1) % 2));
    }
    auto *body = new QWidget;
    body->setLayout(grid);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
}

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
