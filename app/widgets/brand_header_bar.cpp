/*
 * Lays out a fixed-height row of logo, name and status pill, with the stretch between them pushing
 * the pill to the right edge. The constructor and later callers share one path for the pill, which
 * relabels it or replaces it.
 */
#include "widgets/brand_header_bar.h"

#include "ui/fonts.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_pill.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/logo_mark.h"

#include <QHBoxLayout>
#include <QPainter>

using namespace Qt::StringLiterals;

BrandHeaderBar::BrandHeaderBar(const QString &pillLabel, QRgb pillColor, QWidget *parent)
    : QWidget(parent)
{
    // 60 for the row and 1 for the hairline, which the bottom margin keeps clear.
    setFixedHeight(61);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(20, 0, 20, 1);
    row->setSpacing(10);
    row->addWidget(new LogoMark(28, 7, false));
    row->addWidget(new DeskTextLabel(u"Stellwick"_s, Fonts::text(16, 700), &Desk::text));
    row->addStretch();
    setPill(pillLabel, pillColor);
}

void BrandHeaderBar::setPill(const QString &label, QRgb color)
{
    // A pointer taken from pill() stays valid through a relabel but not through a change of
    // colour.
    if (m_pill && color == m_pillColor) {
        m_pill->setLabel(label);
        return;
    }
    // The pill's dot colour is fixed at construction, so a new colour takes a new pill.
    delete m_pill;
    m_pillColor = color;
    m_pill = new DeskPill(label, {.dotColor = QColor::fromRgba(color)}, this);
    m_pill->setObjectName(u"header_pill"_s);
    layout()->addWidget(m_pill);
}

void BrandHeaderBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(QRect(0, height() - 1, width(), 1), Desk::hairline());
}
