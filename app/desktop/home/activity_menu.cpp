#include "desktop/home/activity_menu.h"

#include "desktop/home/home_texts.h"
#include "navigation/navigator.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/desk/desk.h"

#include <cmath>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr double menuPaddingX = 12;

QFont boxFont()
{
    return Fonts::text(13, 600);
}

QString nameOf(VorezActivityType type)
{
    QuickStartSettings settings;
    settings.activityType = type;
    return HomeTexts::activityLabel(settings);
}

// One row of the menu: the name, and a check at the end on the current activity.
class MenuRow final : public QAbstractButton
{
public:
    MenuRow(const QString &label, bool current)
        : m_current(current)
    {
        setText(label);
        setAccessibleName(label);
        setCheckable(true);
        setChecked(current);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(48);
    }

protected:
    void nextCheckState() override { }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (underMouse() || hasFocus()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppColors::overlay(0.06));
            painter.drawRoundedRect(QRectF(rect()), 10, 10);
        }
        painter.setFont(Fonts::text(14, m_current ? 700 : 500));
        painter.setPen(m_current ? Desk::accentText() : Desk::text());
        painter.drawText(QRectF(rect()).adjusted(14, 0, -40, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
        if (m_current)
            MaterialIcons::paint(painter, QRectF(width() - 34, (height() - 20) / 2.0, 20, 20), MaterialIcons::check, 20,
                Desk::accentText());
    }

private:
    bool m_current;
};

} // namespace

ActivityButton::ActivityButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("home_activity"));
    setToolTip(QStringLiteral("Activity"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
}

void ActivityButton::setActivityLabel(const QString &label)
{
    const QString shown = QStringLiteral("Activity: ") + label;
    if (shown == text())
        return;
    setText(shown);
    setAccessibleName(shown);
    updateGeometry();
    update();
}

QSize ActivityButton::sizeHint() const
{
    const double width = QFontMetricsF(boxFont()).horizontalAdvance(text()) + 4 + 20 + 2 * menuPaddingX;
    return {static_cast<int>(std::ceil(width)), 34};
}

void ActivityButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Desk::controlBorder(), 1));
    painter.setBrush(underMouse() ? AppColors::overlay(0.05) : Desk::controlFill());
    painter.drawRoundedRect(box, 10, 10);
    painter.setFont(boxFont());
    painter.setPen(Desk::text());
    const QRectF room = QRectF(rect()).adjusted(menuPaddingX, 0, -menuPaddingX, 0);
    painter.drawText(room.adjusted(0, 0, -24, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
    MaterialIcons::paint(painter, QRectF(room.right() - 20, (height() - 20) / 2.0, 20, 20),
        MaterialIcons::arrowDropDown, 20, Desk::mutedText());
}

ActivityMenu::ActivityMenu(VorezActivityType current, QWidget *parent)
    : DialogSurface(260, parent)
{
    setObjectName(QStringLiteral("home_activity_menu"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(0);
    for (const VorezActivityType type : offered) {
        auto *row = new MenuRow(nameOf(type), type == current);
        row->setObjectName(QStringLiteral("home_activity_") + enumText(type));
        connect(row, &QAbstractButton::clicked, this, [this, type] {
            if (Navigator *navigator = Navigator::of(this))
                navigator->pop(type);
        });
        column->addWidget(row);
    }
}

QCoro::Task<std::optional<VorezActivityType>> ActivityMenu::show(QWidget *context, VorezActivityType current)
{
    Navigator *navigator = context ? Navigator::of(context) : nullptr;
    if (!navigator)
        co_return std::nullopt;
    auto chosen = navigator->showDialog<VorezActivityType>(new ActivityMenu(current));
    const std::optional<VorezActivityType> type = co_await std::move(chosen);
    co_return type;
}
