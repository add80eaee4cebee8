/*
 * Lays out the ring, two lines of text and two buttons in one row, and fills the displays from a
 * reading passed in by the caller. It holds no session state of its own: each setReading
 * overwrites the ring and both lines, while the buttons act on the DesktopWindow singleton
 * directly.
 */
#include "desktop/mini_timer/mini_timer_full.h"

#include "desktop/desktop_window.h"
#include "desktop/elided_line.h"
#include "desktop/mini_timer/mini_icon_button.h"
#include "desktop/mini_timer/mini_timer_reading.h"
#include "desktop/mini_timer/mini_timer_ring.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "ui/tabular_label.h"
#include "widgets/desk/desk.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

MiniTimerFull::MiniTimerFull(QWidget *parent)
    : QWidget(parent)
    , m_ring(new MiniTimerRing)
    , m_remaining(new TabularLabel)
    , m_detail(new ElidedLine(Fonts::text(12), &Desk::mutedText))
{
    setObjectName(u"mini_timer_full"_s);
    m_ring->setObjectName(u"mini_timer_ring"_s);
    m_remaining->setObjectName(u"mini_timer_remaining"_s);
    m_remaining->setTextFont(Fonts::text(28, 800, -0.5));
    m_remaining->followColor(&Desk::text);
    m_detail->setObjectName(u"mini_timer_detail"_s);

    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(0);
    // Equal stretches above and below keep the two lines together at mid-height instead of
    // spreading them apart.
    texts->addStretch(1);
    texts->addWidget(m_remaining);
    texts->addWidget(m_detail);
    texts->addStretch(1);

    auto *park = new MiniIconButton(
        MaterialIcons::notes, u"Park a thought"_s, [] { DesktopWindow::instance().requestParkThought(); });
    park->setObjectName(u"mini_timer_park"_s);
    auto *open = new MiniIconButton(
        MaterialIcons::openInNew, u"Open Stellwick"_s, [] { DesktopWindow::instance().setMini(false); });
    open->setObjectName(u"mini_timer_open"_s);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 10, 12, 10);
    row->setSpacing(0);
    row->addWidget(m_ring, 0, Qt::AlignVCenter);
    row->addSpacing(14);
    // The texts have the row's only stretch factor, so they take the width that the fixed-size
    // ring and buttons leave.
    row->addLayout(texts, 1);
    row->addSpacing(8);
    row->addWidget(park, 0, Qt::AlignVCenter);
    row->addSpacing(6);
    row->addWidget(open, 0, Qt::AlignVCenter);
}

void MiniTimerFull::setReading(const MiniTimerReading &reading)
{
    m_ring->setShareLeft(reading.shareLeft);
    m_remaining->setText(reading.remaining);
    // Without a session the end time is empty and the title stands alone; a title "Essay" with the
    // end time "14:30" gives "Essay · ends 14:30".
    m_detail->setText(reading.endTime.isEmpty() ? reading.title : reading.title + u" · ends "_s + reading.endTime);
}
