/*
 * Stacks rows in a vertically scrolling list and swaps the list for a centred text when a filter
 * leaves nothing to show. Rows come in through addRow and keep their index, which filter passes to
 * its test before it sets visibility. The scroll area and the text share one layout, and filter
 * makes exactly one of them visible; until its first call the scroll area shows, even with no
 * rows.
 */
#include "widgets/filtered_rows.h"

#include "ui/fonts.h"
#include "ui/themed_color.h"
#include "widgets/desk/desk.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

FilteredRows::FilteredRows(const QString &emptyText, QWidget *parent)
    : QWidget(parent)
    , m_column(new QVBoxLayout)
    , m_scroll(new QScrollArea)
    , m_empty(new QLabel(emptyText))
{
    auto *list = new QWidget;
    list->setLayout(m_column);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addStretch(1);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(list);
    // setWidget turns background filling on; the surface below shows through instead.
    list->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);

    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setFont(Fonts::text(14));
    ThemedColor::follow(m_empty, QPalette::WindowText, &Desk::mutedText);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(m_empty, 1);
    m_empty->hide();
}

void FilteredRows::addRow(QWidget *row)
{
    // The constructor's stretch must stay last to keep the rows packed at the top, so with two
    // rows count() is 3 and the new one goes in at 2.
    m_column->insertWidget(m_column->count() - 1, row);
    m_rows.append(row);
}

void FilteredRows::filter(const std::function<bool(qsizetype index)> &shown)
{
    bool any = false;
    for (qsizetype index = 0; index < m_rows.size(); ++index) {
        const bool show = shown(index);
        any = any || show;
        // isHidden reads the row's own flag, so the comparison also works before the window is on
        // screen.
        if (m_rows.at(index)->isHidden() == show)
            m_rows.at(index)->setVisible(show);
    }
    m_scroll->setVisible(any);
    m_empty->setVisible(!any);
}

bool FilteredRows::emptyShown() const
{
    return !m_empty->isHidden();
}
