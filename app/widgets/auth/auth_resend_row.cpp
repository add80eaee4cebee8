/*
 * Switches one row between a button and a countdown. The caller supplies the seconds, as no timer
 * runs here; setSecondsLeft() chooses which part shows, while setOnResend() and setBusy() go
 * through refreshButton() for the button's enabled state, icon and ring. The ring depends on both
 * the busy flag and the countdown, so both paths set it.
 */
#include "auth_resend_row.h"

#include "auth_progress_ring.h"
#include "auth_style.h"
#include "ui/fonts.h"
#include "ui/tabular_label.h"
#include "widgets/glyph_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

AuthResendRow::AuthResendRow(const QString &buttonKey, QWidget *parent)
    : QWidget(parent)
    , m_button(new QPushButton(QStringLiteral("Resend code")))
    , m_ring(new AuthProgressRing(16, 2, AuthColors::link()))
    , m_countdown(new QWidget)
    , m_time(new TabularLabel)
{
    setFixedHeight(44);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    m_button->setObjectName(buttonKey);
    m_button->setFlat(true);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setFont(Fonts::text(14, 700));
    m_button->setAccessibleName(QStringLiteral("Resend code"));
    m_button->setStyleSheet(
        QStringLiteral("QPushButton { border: none; color: %1; } QPushButton:disabled { color: %2; }")
            .arg(AuthColors::link().name(), AuthColors::muted().name()));
    m_ring->hide();
    row->addWidget(m_ring);
    row->addWidget(m_button);
    auto *countdownRow = new QHBoxLayout(m_countdown);
    countdownRow->setContentsMargins(0, 0, 0, 0);
    countdownRow->setSpacing(0);
    countdownRow->addWidget(authLabel(QStringLiteral("Resend code in "), Fonts::text(14), AuthColors::secondary()));
    m_time->setTextFont(Fonts::text(14, 600));
    m_time->setColor(AuthColors::titleColor());
    countdownRow->addWidget(m_time);
    row->addWidget(m_countdown);
    row->addStretch(1);
    connect(m_button, &QPushButton::clicked, this, [this]() {
        if (m_onResend && !m_busy) {
            // The action may call setOnResend() and replace the function while it runs, so a copy
            // is called.
            const std::function<void()> action = m_onResend;
            action();
        }
    });
    // The start state goes through the setters too, leaving a disabled button and no countdown.
    setOnResend({});
    setSecondsLeft(0);
}

QString AuthResendRow::timeLabel(int seconds)
{
    // Minutes are not folded into hours: 3600 gives "60:00".
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void AuthResendRow::setSecondsLeft(int secondsLeft)
{
    // Zero and negative values both end the wait and bring the button back.
    const bool waiting = secondsLeft >= 1;
    m_button->setVisible(!waiting);
    m_ring->setVisible(m_busy && !waiting);
    m_countdown->setVisible(waiting);
    m_time->setText(waiting ? timeLabel(secondsLeft) : QString());
}

void AuthResendRow::setOnResend(std::function<void()> onResend)
{
    m_onResend = std::move(onResend);
    refreshButton();
}

void AuthResendRow::setBusy(bool busy)
{
    m_busy = busy;
    refreshButton();
}

void AuthResendRow::refreshButton()
{
    m_button->setEnabled(m_onResend && !m_busy);
    m_button->setIcon(m_busy ? QIcon() : glyphIcon(AuthIcons::refresh, 18, AuthColors::link()));
    // isHidden() tells only whether the button itself was hidden by setSecondsLeft(); isVisible()
    // would also be false while the row's parent is not shown yet.
    m_ring->setVisible(m_busy && !m_button->isHidden());
}

QString AuthResendRow::countdownText() const
{
    return m_time->text();
}

bool AuthResendRow::countdownShown() const
{
    return !m_countdown->isHidden();
}
