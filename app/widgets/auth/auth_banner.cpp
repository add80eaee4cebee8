#include "auth_banner.h"

#include "auth_style.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "widgets/icon_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {
QRgb tone(bool isError)
{
    return isError ? 0xFFEF4444 : 0xFF10B981;
}
QColor foreground(bool isError)
{
    return isError ? AuthColors::error() : AuthColors::success();
}
} // namespace

AuthBanner::AuthBanner(bool isError, QWidget *parent)
    : QWidget(parent)
    , m_isError(isError)
    , m_text(authLabel(QString(), Fonts::text(13), foreground(isError)))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(10);
    auto *icon = new IconView(isError ? AuthIcons::errorOutline : AuthIcons::checkCircle, 18, foreground(isError));
    row->addWidget(icon, 0, Qt::AlignTop);
    row->addWidget(m_text, 1);
    hide();
}

void AuthBanner::setText(const QString &text)
{
    if (text == m_text->text())
        return;
    m_text->setText(text);
    setAccessibleName(text);
    setVisible(!text.isEmpty());
    if (!text.isEmpty())
        announceLive(this);
}

QString AuthBanner::text() const
{
    return m_text->text();
}

void AuthBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter.fillPath(shape, AuthColors::withAlpha(tone(m_isError), AppColors::isDark() ? 0.12 : 0.08));
    painter.setPen(QPen(AuthColors::withAlpha(tone(m_isError), 0.45), 1));
    painter.drawPath(shape);
}
