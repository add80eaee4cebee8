/*
 * Lays out one activity as a card: an icon disc, the texts and an optional badge. The constructor
 * turns the row's data into child widgets and keeps a copy of the row, while paintEvent draws the
 * card behind them. The card's colours are read at paint time, so a theme change needs no more
 * than a repaint.
 */
#include "screens/progress/activity_row_view.h"

#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The row's icon on its colour at 15 %.
class ActivityIconDisc final : public QWidget
{
public:
    ActivityIconDisc(char16_t icon, QColor color)
        : m_icon(icon)
        , m_color(std::move(color))
    {
        setFixedSize(40, 40);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The transparency goes on a copy, because the icon is drawn afterwards in the full
        // m_color.
        QColor tint = m_color;
        tint.setAlphaF(0.15f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawEllipse(QRectF(rect()));
        MaterialIcons::paint(painter, QRectF(rect()), m_icon, 20, m_color);
    }

private:
    char16_t m_icon;
    QColor m_color;
};

} // namespace

ActivityRowView::ActivityRowView(const ActivityRow &row, QWidget *parent)
    : QWidget(parent)
    , m_row(row)
{
    setObjectName(QStringLiteral("activity_row"));
    setAccessibleName(row.title);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(14);
    // The disc has a fixed size and no stretch, so the text column, with stretch 1, takes the
    // remaining width.
    layout->addWidget(new ActivityIconDisc(row.icon, row.color), 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new DeskTextLabel(row.title, Fonts::text(14, 700), &Desk::text);
    title->setObjectName(QStringLiteral("activity_title"));
    title->setWordWrap(true);
    // Titles can come from feed data; plain text shows any markup in them literally instead of
    // rendering it.
    title->setTextFormat(Qt::PlainText);
    texts->addWidget(title);
    auto *subtitle = new DeskTextLabel(row.subtitle, Fonts::text(12), &Desk::mutedText);
    subtitle->setObjectName(QStringLiteral("activity_subtitle"));
    subtitle->setWordWrap(true);
    subtitle->setTextFormat(Qt::PlainText);
    subtitle->setVisible(!row.subtitle.isEmpty());
    texts->addWidget(subtitle);
    layout->addLayout(texts, 1);
    // An empty badge gets no label at all, so the texts reach the right margin.
    if (!row.badge.isEmpty()) {
        // The colour is copied because the function below outlives the constructor, while row is a
        // reference to the caller's object.
        const QColor badgeColor = row.badgeColor;
        auto *badge
            = new DeskTextLabel(row.badge, Fonts::text(13, 700), [badgeColor] { return AppColors::ink(badgeColor); });
        badge->setObjectName(QStringLiteral("activity_badge"));
        layout->addWidget(badge, 0, Qt::AlignVCenter);
    }
    connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
}

void ActivityRowView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppColors::pick(0xFF1E293B, 0xFFE2E8F0), 1));
    painter.setBrush(AppColors::pick(0xFF0F172A, 0xFFFFFFFF));
    // The half-pixel inset puts the 1-wide border wholly inside the widget; on the bare rectangle
    // its outer half would be cut off.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
}
