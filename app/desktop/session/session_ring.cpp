/*
 * Draws a progress ring around a countdown and a caption, and limits how much is repainted. set()
 * writes the labels, stores the new ring values in m_painter and asks m_picture which area is out
 * of date; paintEvent() later draws from the same two members.
 */
#include "desktop/session/session_ring.h"

#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/tabular_label.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text_label.h"

#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
constexpr QRgb skyBlue = 0xFF38BDF8;
// Keeps the countdown's box clear of the ring's stroke, with room for "1:59:59".
constexpr int columnInset = 36;

QColor trackColor()
{
    return AppColors::pick(0xFF1E293B, 0xFFF1F5F9);
}
} // namespace

SessionRing::SessionRing(QWidget *parent)
    : QWidget(parent)
    , m_countdown(new TabularLabel(this))
    , m_caption(new DeskTextLabel(QString(), Fonts::text(14, 500), &Desk::mutedText, this))
{
    setObjectName(u"session_ring"_s);
    setFixedSize(side, side);
    m_countdown->setObjectName(u"session_countdown"_s);
    m_countdown->setAlignment(Qt::AlignCenter);
    m_countdown->followColor(&Desk::text);
    // Well inside the ring, the countdown lies on the card's plain surface: its tick each second
    // repaints the figures alone.
    m_countdown->setBackdrop(&Desk::surface);
    m_caption->setObjectName(u"session_countdown_caption"_s);
    m_caption->setAlignment(Qt::AlignCenter);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(columnInset, 0, columnInset, 0);
    column->setSpacing(2);
    column->addStretch(1);
    column->addWidget(m_countdown);
    column->addWidget(m_caption);
    column->addStretch(1);
    // Set here so that a paint before the first set() already has its colours.
    m_painter.arcColor = QColor::fromRgba(skyBlue);
    m_painter.trackColor = trackColor();
}

void SessionRing::set(double progress, const QString &countdown, const QString &endClock)
{
    // Up to five characters, as in "59:59", get the large figures; "1:00:00" has seven and gets
    // the smaller size, to fit between the insets.
    const int size = countdown.size() <= 5 ? 64 : 52;
    // The font is replaced only when the size changes, not at each tick.
    if (size != m_countdownSize) {
        m_countdownSize = size;
        m_countdown->setTextFont(Fonts::text(size, 800, -1.5));
    }
    m_countdown->setText(countdown);
    m_caption->setText(u"left · ends "_s + endClock);
    setAccessibleName(countdown + u" left, ends at "_s + endClock);

    // The track colour is picked again on each call, so a theme change shows up with the next one.
    // The arc colour does not depend on the theme and is carried over.
    const RingPainter next{progress, trackColor(), m_painter.arcColor};
    m_painter = next;
    // Schedules only the area m_picture reports for the new values, not the whole widget.
    update(m_picture.staleArea(m_painter, *this));
}

QString SessionRing::countdown() const
{
    return m_countdown->text();
}

void SessionRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_picture.paint(painter, m_painter, *this);
}
