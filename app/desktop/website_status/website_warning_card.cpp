#include "desktop/website_status/website_warning_card.h"

#include "desktop/website_status/websites_unavailable_dialog.h"
#include "platform/desktop/website_blocker.h"
#include "state/guarded_task.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/desk/desk.h"

#include <QAbstractButton>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr QRgb amber = 0xFFF59E0B;

// The tappable amber row: globe, two lines, chevron.
class WarningRow final : public QAbstractButton
{
public:
    WarningRow()
    {
        setObjectName(QStringLiteral("sidebar_website_warning"));
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(QStringLiteral("Websites aren't blocked. Click to see why"));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
    }

    QSize sizeHint() const override
    {
        const int lines = QFontMetrics(Fonts::text(13, 600)).height() + QFontMetrics(Fonts::text(12)).height();
        return {200, qMax(18, lines) + 24};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = QColor::fromRgba(amber);
        fill.setAlphaF(AppColors::isDark() ? 0.10F : 0.07F);
        QColor border = QColor::fromRgba(amber);
        border.setAlphaF(0.35F);
        const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(border, 1));
        painter.setBrush(fill);
        painter.drawRoundedRect(card, 12, 12);
        if (isDown()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(AppColors::overlay(0.06));
            painter.drawRoundedRect(card, 12, 12);
        }
        const QColor amberText = AppColors::pick(0xFFFBBF24, 0xFF92400E);
        const QRectF room = QRectF(rect()).adjusted(12, 12, -12, -12);
        MaterialIcons::paint(
            painter, QRectF(room.left(), room.center().y() - 9, 18, 18), MaterialIcons::publicGlobe, 18, amberText);
        MaterialIcons::paint(painter, QRectF(room.right() - 18, room.center().y() - 9, 18, 18),
            MaterialIcons::chevronRight, 18, Desk::mutedText());
        const QRectF text = room.adjusted(28, 0, -22, 0);
        const QFont titleFont = Fonts::text(13, 600);
        const QFont lineFont = Fonts::text(12);
        const int titleHeight = QFontMetrics(titleFont).height();
        const int lineHeight = QFontMetrics(lineFont).height();
        const double top = text.center().y() - (titleHeight + lineHeight) / 2.0;
        painter.setFont(titleFont);
        painter.setPen(Desk::text());
        const QRectF titleBox(text.left(), top, text.width(), titleHeight);
        painter.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetrics(titleFont).elidedText(
                QStringLiteral("Websites aren't blocked"), Qt::ElideRight, static_cast<int>(text.width())));
        painter.setFont(lineFont);
        painter.setPen(amberText);
        painter.drawText(QRectF(text.left(), top + titleHeight, text.width(), lineHeight),
            Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Click to see why"));
    }
};

} // namespace

WebsiteWarningCard::WebsiteWarningCard(QWidget *parent)
    : QWidget(parent)
    , m_button(new WarningRow)
{
    setObjectName(QStringLiteral("website_warning_card"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->setSpacing(0);
    layout->addWidget(m_button);
    connect(m_button, &QAbstractButton::clicked, this,
        [this] { guarded(showWebsitesUnavailable(this), QStringLiteral("[WebsiteStatus] dialog error: ")); });
    connect(&WebsiteBlocker::instance(), &ChangeNotifier::changed, this, &WebsiteWarningCard::refresh);
    refresh();
}

bool WebsiteWarningCard::shown() const
{
    return !m_button->isHidden();
}

void WebsiteWarningCard::refresh()
{
    // The card itself stays in its parent's layout; only its content comes and goes, so a card
    // not yet placed never turns into a window of its own.
    const bool shown = WebsiteBlocker::instance().unavailableReason().has_value();
    m_button->setHidden(!shown);
    layout()->setContentsMargins(0, 0, 0, shown ? 12 : 0);
}
