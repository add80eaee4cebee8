/*
 * Shows one program of a session and updates it in place. The constructor makes three alternative
 * widgets for the end of the row, and set() shows exactly one of them, chosen from the entry's
 * remaining time and from whether programs have their own times. The same call stores the lock
 * state that the name's colour callback reads, and composes the accessible name from the texts it
 * has just written.
 */
#include "desktop/session/blocked_list_row.h"

#include "models/format_countdown.h"
#include "models/session_app.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "ui/tabular_label.h"
#include "widgets/app_icon.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/icon_view.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Given to the label as a function, not as a fixed colour, so the shade fits the theme at the time
// of the call.
QColor unlockedGreen()
{
    return AppColors::pick(0xFF34D399, 0xFF047857);
}
} // namespace

QString blockedAttemptsText(int attempts)
{
    if (attempts <= 0)
        return u"Not opened today"_s;
    if (attempts == 1)
        return u"Stopped once today"_s;
    return u"Stopped "_s + QString::number(attempts) + u" times today"_s;
}

// The lock icon takes its colour as a value here, not as a callback; a theme change reaches it
// because the session page then builds its list anew.
BlockedListRow::BlockedListRow(QWidget *parent)
    : QWidget(parent)
    , m_icon(new AppIcon({.size = 28, .radius = 7}))
    , m_name(new DeskTextLabel(
          QString(), Fonts::text(14, 600), [this] { return m_locked ? Desk::text() : Desk::mutedText(); }))
    , m_attempts(new DeskTextLabel(QString(), Fonts::text(12.5), &Desk::mutedText))
    , m_countdown(new TabularLabel)
    , m_lock(new IconView(MaterialIcons::lock, 18, Desk::mutedText()))
    , m_unlocked(new DeskTextLabel(u"Unlocked"_s, Fonts::text(13, 600), &unlockedGreen))
{
    setObjectName(u"session_blocked_row"_s);
    m_name->setObjectName(u"session_blocked_name"_s);
    m_attempts->setObjectName(u"session_blocked_attempts"_s);
    m_countdown->setObjectName(u"session_blocked_countdown"_s);
    m_countdown->setTextFont(Fonts::text(14, 700));
    m_countdown->followColor(&Desk::text);
    m_countdown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lock->setObjectName(u"session_blocked_lock"_s);
    m_unlocked->setObjectName(u"session_blocked_unlocked"_s);

    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    lines->addWidget(m_name);
    lines->addWidget(m_attempts);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(m_icon);
    row->addLayout(lines, 1);
    row->addWidget(m_countdown);
    row->addWidget(m_lock);
    row->addWidget(m_unlocked);
}

void BlockedListRow::set(const SessionApp &entry, int attemptsToday, bool perProgramTimes)
{
    // An entry may have no app record; the emoji and the category are then empty strings.
    const QString emoji = entry.app ? entry.app->iconEmoji : QString();
    const char16_t glyph = appCategoryIcon(entry.app ? entry.app->category : QString());
    const AppIconDescription &shown = m_icon->description();
    // Set once per look: the icon redraws on every description it is given.
    if (shown.package != entry.packageName || shown.emoji != emoji || shown.fallbackIcon != glyph)
        m_icon->setDescription(
            {.package = entry.packageName, .emoji = emoji, .fallbackIcon = glyph, .size = 28, .radius = 7});
    const qint64 remainingMs = entry.remainingMs();
    const bool locked = remainingMs > 0;
    // The new state is stored before the colour is refreshed, since the name's colour callback
    // reads m_locked.
    if (locked != m_locked) {
        m_locked = locked;
        m_name->refreshColor();
    }
    m_name->setText(entry.displayName());
    m_attempts->setText(blockedAttemptsText(attemptsToday));

    // Being unlocked wins over the other two: with 0 ms left the row says "Unlocked" even when
    // programs have their own times.
    m_trailing = !locked ? Trailing::unlocked : perProgramTimes ? Trailing::countdown : Trailing::lock;
    // Rounds up to whole seconds, so a locked row does not show zero: 1 ms gives (1 + 999) / 1000
    // = 1, and 1500 ms gives 2.
    if (m_trailing == Trailing::countdown)
        m_countdown->setText(formatCountdown((remainingMs + 999) / 1000));
    m_countdown->setVisible(m_trailing == Trailing::countdown);
    m_lock->setVisible(m_trailing == Trailing::lock);
    m_unlocked->setVisible(m_trailing == Trailing::unlocked);
    // Reads the countdown label, so it has to come after the label's text is set.
    const QString state = m_trailing == Trailing::countdown ? m_countdown->text() + u" left"_s
        : m_trailing == Trailing::lock                      ? u"locked"_s
                                                            : u"unlocked"_s;
    setAccessibleName(entry.displayName() + u", "_s + m_attempts->text() + u", "_s + state);
}
