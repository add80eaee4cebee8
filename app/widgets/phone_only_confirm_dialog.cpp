/*
 * Asks the user to confirm a phone-only session and hands the answer back to a coroutine. show
 * works out the end time from the minutes, opens the dialog on the navigator and waits; the two
 * buttons pop it with false or true, and that value becomes show's result. The end appears in the
 * dialog's first sentence, worded by endLabel.
 */
#include "phone_only_confirm_dialog.h"

#include "clock.h"
#include "icon_view.h"
#include "navigation/navigator.h"
#include "platform/clock_format.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/accent.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QColor mutedText()
{
    return AppColors::pick(0xFF94A3B8, 0xFF64748B);
}

QLabel *plainDialogLabel(const QString &text, const QFont &font, const QColor &color)
{
    auto *label = new QLabel(text);
    // Plain text is set outright, because QLabel otherwise guesses and may render a text that
    // looks like markup as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    // The palette is changed in a copy, which has no effect until it is set on the label.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// The icon is aligned to the top so that it stays beside the first line when the text wraps; the
// label takes the rest of the width.
QWidget *point(char16_t icon, const QString &text)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(new IconView(icon, 18, mutedText()), 0, Qt::AlignTop);
    layout->addWidget(plainDialogLabel(text, Fonts::text(13), mutedText()), 1);
    return row;
}
} // namespace

PhoneOnlyConfirmDialog::PhoneOnlyConfirmDialog(const QDateTime &end, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("phone_only_confirm_dialog"));
    const QColor text = AppColors::pick(0xFFFFFFFF, 0xFF0F172A);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(16);
    column->addWidget(new IconView(MaterialIcons::phone, 32, QColor::fromRgba(Accent::blue)), 0, Qt::AlignHCenter);
    auto *title = plainDialogLabel(QStringLiteral("Block all apps?"), Fonts::text(19, 800), text);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);

    auto *body = new QWidget;
    auto *points = new QVBoxLayout(body);
    points->setContentsMargins(0, 0, 0, 0);
    points->setSpacing(10);
    // The label goes into the middle of the sentence, so it has to read on from "Until" and carry
    // no full stop of its own.
    points->addWidget(plainDialogLabel(
        QStringLiteral("Until ") + endLabel(end) + QStringLiteral(", only Phone, Camera and payment apps will open."),
        Fonts::text(15, 600), text));
    points->addWidget(
        point(MaterialIcons::lockClock, QStringLiteral("You can't end it early, and there's no emergency pass.")));
    points->addWidget(point(MaterialIcons::call, QStringLiteral("Phone calls still ring and can be answered.")));
    points->addWidget(point(MaterialIcons::payments,
        QStringLiteral("You can still pay with Google Pay, PhonePe, Paytm and other UPI apps.")));
    points->addWidget(point(MaterialIcons::block, QStringLiteral("WhatsApp and other calling apps are blocked too.")));
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // setWidget turns on the body's background fill, so the fill is switched off afterwards.
    // Otherwise body and viewport would hide the rounded surface painted behind them.
    scroll->setWidget(body);
    scroll->viewport()->setAutoFillBackground(false);
    body->setAutoFillBackground(false);
    // The stretch lets the points give way and scroll when height is short, while title and
    // buttons stay in view.
    column->addWidget(scroll, 1);

    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("phone_only_cancel"));
    cancel->setFlat(true);
    cancel->setFont(Fonts::text(14, 600));
    cancel->setCursor(Qt::PointingHandCursor);
    auto *start = new QPushButton(QStringLiteral("Start"));
    start->setObjectName(QStringLiteral("phone_only_confirm"));
    start->setFont(Fonts::text(14, 700));
    start->setCursor(Qt::PointingHandCursor);
    start->setStyleSheet(QStringLiteral(
        "QPushButton { background: #0066FF; color: white; border: none; border-radius: 18px; padding: 8px 20px; }"));
    connect(cancel, &QPushButton::clicked, this, [this]() { Navigator::of(this)->pop(false); });
    connect(start, &QPushButton::clicked, this, [this]() { Navigator::of(this)->pop(true); });
    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    actions->addStretch(1);
    actions->addWidget(cancel);
    actions->addWidget(start);
    column->addLayout(actions);
}

QCoro::Task<bool> PhoneOnlyConfirmDialog::show(QWidget *context, int minutes)
{
    Navigator *navigator = Navigator::of(context);
    // Without a navigator nobody can be asked, and that counts as a no.
    if (!navigator)
        co_return false;
    // 60LL makes the product 64-bit before it reaches addSecs; 90 minutes become 5400 seconds.
    auto answered = navigator->showDialog<bool>(new PhoneOnlyConfirmDialog(Clock::now().addSecs(minutes * 60LL)));
    const std::optional<bool> started = co_await std::move(answered);
    // An empty result means that the dialog closed without an answer, which is treated like
    // "Cancel".
    co_return started.value_or(false);
}

QString PhoneOnlyConfirmDialog::endLabel(const QDateTime &end)
{
    QString label = ClockFormat::text(end.time());
    // Compares calendar days, not hours: a two-hour session begun at 23:00 ends at 01:00 on the
    // next date and gets the suffix, while one begun at 20:00 does not.
    if (end.date() != Clock::today())
        label += QStringLiteral(" tomorrow");
    return label;
}

QSize PhoneOnlyConfirmDialog::sizeHint() const
{
    // The width is fixed and the height follows the content up to 520. A content height of 480 is
    // kept and one of 610 becomes 520, with the points scrolling.
    return {380, qMin(QWidget::sizeHint().height(), 520)};
}

void PhoneOnlyConfirmDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::pick(0xFF0F172A, 0xFFFFFFFF));
    painter.drawRoundedRect(QRectF(rect()), 28, 28);
}
