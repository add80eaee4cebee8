/*
 * Shows one SessionApp at a time in a row that is built once. The constructor lays out icon,
 * prefix, name and countdown, set() replaces what three of these widgets show, and text() puts the
 * sentence together from the widgets' own texts. No timer runs here, so the countdown moves on
 * only when set() is called again.
 */
#include "screens/session/next_unlock_pill.h"

#include "desktop/elided_line.h"
#include "models/format_countdown.h"
#include "models/session_app.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/tabular_label.h"
#include "widgets/accent.h"
#include "widgets/app_icon.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text_label.h"

#include <QHBoxLayout>
#include <QPainter>

using namespace Qt::StringLiterals;

NextUnlockPill::NextUnlockPill(QWidget *parent)
    : QWidget(parent)
    , m_icon(new AppIcon({.size = 18}))
    , m_name(new ElidedLine(Fonts::text(13, 700), &Desk::text))
    , m_countdown(new TabularLabel)
{
    setObjectName(u"next_unlock_pill"_s);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    m_countdown->setTextFont(Fonts::text(13, 800));
    m_countdown->followColor([] { return AppColors::ink(Accent::sky); });
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 14, 8);
    row->setSpacing(6);
    row->addWidget(m_icon);
    row->addWidget(new DeskTextLabel(u"Next unlock: "_s, Fonts::text(13, 500), &Desk::mutedText));
    row->addWidget(m_name, 1);
    row->addWidget(m_countdown);
}

void NextUnlockPill::set(const SessionApp &app)
{
    // An entry may come without its app record; it then gets no emoji and the category icon for an
    // empty category.
    m_icon->setDescription({.package = app.packageName,
        .emoji = app.app ? app.app->iconEmoji : QString(),
        .fallbackIcon = appCategoryIcon(app.app ? app.app->category : QString()),
        .size = 18});
    m_name->setText(app.displayName());
    // Milliseconds are rounded up to whole seconds: 59,001 ms counts as 60 s and 1 ms as 1 s, so
    // zero appears only once no time is left.
    m_countdown->setText(formatCountdown((app.remainingMs() + 999) / 1000));
}

QString NextUnlockPill::text() const
{
    return u"Next unlock: "_s + m_name->text() + u' ' + m_countdown->text();
}

void NextUnlockPill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppColors::overlay(0.10), 1));
    painter.setBrush(AppColors::overlay(0.05));
    // The half-pixel inset keeps the 1 px outline inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
}
