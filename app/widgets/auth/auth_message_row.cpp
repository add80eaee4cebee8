/*
 * Shows one message at a time beside an icon, with the label's own text as the only state that
 * visibility and the accessible name follow.
 */
#include "auth_message_row.h"

#include "auth_style.h"
#include "ui/fonts.h"
#include "widgets/icon_view.h"

#include <QHBoxLayout>
#include <QLabel>

AuthMessageRow::AuthMessageRow(char16_t icon, double textSize, const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_text(authLabel(QString(), Fonts::text(textSize), color))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new IconView(icon, 18, color), 0, Qt::AlignTop);
    row->addWidget(m_text, 1);
    hide();
}

void AuthMessageRow::setText(const QString &text)
{
    // Setting the same text again returns here, so it is not announced twice.
    if (text == m_text->text())
        return;
    m_text->setText(text);
    setAccessibleName(text);
    setVisible(!text.isEmpty());
    if (!text.isEmpty())
        announceLive(this);
}

QString AuthMessageRow::text() const
{
    return m_text->text();
}
