/*
 * Builds a bordered row with a lock, a title over an explanation, and a switch, and keeps the
 * lock's colour, the wording and the switch in step through setStrict. A user's click flips the
 * switch at once and goes out through the callback, but the lock and the explanation stay as they
 * are until the owner calls setStrict.
 */
#include "desktop/home/strict_row.h"

#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/accent.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/icon_view.h"
#include "widgets/toggle_switch.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace { } // namespace

StrictRow::StrictRow(std::function<void(bool strict)> onSwitch, QWidget *parent)
    : QWidget(parent)
    , m_lock(new IconView(MaterialIcons::lock, 20, Desk::mutedText()))
    , m_explanation(new DeskTextLabel(QString(), Fonts::text(12.5), &Desk::mutedText))
    , m_switch(new ToggleSwitch)
{
    setObjectName(QStringLiteral("home_strict_row"));
    m_switch->setObjectName(QStringLiteral("home_strict_switch"));
    m_switch->setAccessibleName(QStringLiteral("Strict mode"));
    m_explanation->setObjectName(QStringLiteral("home_strict_explanation"));
    m_explanation->setWordWrap(true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    row->addWidget(m_lock);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(new DeskTextLabel(QStringLiteral("Strict mode"), Fonts::text(14, 600), &Desk::text));
    lines->addWidget(m_explanation);
    row->addLayout(lines, 1);
    row->addWidget(m_switch);
    // Unlike toggled, clicked is not emitted by setChecked, so the owner may call setStrict from
    // inside the callback without being called again.
    connect(m_switch, &QAbstractButton::clicked, this, [onSwitch = std::move(onSwitch)](bool on) {
        if (onSwitch)
            onSwitch(on);
    });
    // The explanation label is made with an empty text, so this first call also gives it its
    // words.
    setStrict(true);
}

void StrictRow::setStrict(bool strict)
{
    m_switch->setChecked(strict);
    m_lock->setColor(strict ? QColor::fromRgba(Accent::amber) : Desk::mutedText());
    m_explanation->setText(strict
            ? QStringLiteral("No way to end early, and Stellwick can't be quit until the timer ends.")
            : QStringLiteral("You can end early by solving a short puzzle (costs XP)."));
}

QString StrictRow::explanation() const
{
    return m_explanation->text();
}

void StrictRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Desk::hairline(), 1));
    painter.setBrush(Qt::NoBrush);
    // Half a pixel in on each side, the 1-pixel pen covers whole pixels and is not cut off at the
    // widget's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}
