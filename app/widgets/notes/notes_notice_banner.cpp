/*
 * Draws a tinted, rounded box with an icon, a wrapping message and an optional dismiss button. One
 * colour serves the icon, the fill and the outline. The button exists only when a callback was
 * given, and pressing it does nothing but call that: the banner does not hide itself, so its owner
 * has to. setMessage() changes the text and keeps the icon and colour.
 */
#include "widgets/notes/notes_notice_banner.h"

#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "ui/themed_color.h"
#include "widgets/icon_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

NotesNoticeBanner::NotesNoticeBanner(
    char16_t icon, const QString &message, QColor color, std::function<void()> onDismiss, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
    , m_message(new QLabel(message))
{
    m_message->setObjectName(QStringLiteral("notes_banner_text"));
    // Keeps characters that look like markup in the message as they are.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setFont(Fonts::text(13, 600));
    ThemedColor::follow(m_message, QPalette::WindowText, [] { return AppColors::pick(0xFFFFFFFF, 0xFF0F172A); });
    auto *row = new QHBoxLayout(this);
    // The right margin drops from 14 to 4 when the dismiss button takes that side.
    row->setContentsMargins(14, 12, onDismiss ? 4 : 14, 12);
    row->setSpacing(10);
    row->addWidget(new IconView(icon, 20, color), 0, Qt::AlignTop);
    row->addWidget(m_message, 1);
    if (onDismiss) {
        auto *dismiss = new QToolButton;
        dismiss->setObjectName(QStringLiteral("notes_banner_dismiss"));
        dismiss->setToolTip(QStringLiteral("Dismiss"));
        dismiss->setAccessibleName(QStringLiteral("Dismiss"));
        dismiss->setAutoRaise(true);
        dismiss->setFont(Fonts::icons(18));
        // The cross is a character of the icon font, so it takes its colour from the button's text
        // colour.
        dismiss->setText(QString(QChar(MaterialIcons::close)));
        ThemedColor::follow(dismiss, QPalette::ButtonText, [] { return AppColors::pick(0xFF94A3B8, 0xFF64748B); });
        dismiss->setCursor(Qt::PointingHandCursor);
        // The callback is copied into the connection and outlives the constructor. It needs no
        // check here because this branch runs only when it is set.
        connect(dismiss, &QToolButton::clicked, this, [onDismiss] { onDismiss(); });
        row->addWidget(dismiss, 0, Qt::AlignTop);
    }
}

void NotesNoticeBanner::setMessage(const QString &message)
{
    m_message->setText(message);
}

QString NotesNoticeBanner::message() const
{
    return m_message->text();
}

void NotesNoticeBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = m_color;
    // The alpha is set on copies, so m_color keeps its own value for the next paint.
    fill.setAlphaF(0.12);
    QColor border = m_color;
    border.setAlphaF(0.35);
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
}
