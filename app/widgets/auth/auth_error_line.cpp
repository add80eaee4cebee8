#include "auth_error_line.h"

#include "auth_style.h"
#include "ui/fonts.h"
#include "widgets/icon_view.h"

#include <QHBoxLayout>
#include <QLabel>

AuthErrorLine::AuthErrorLine(QWidget *parent)
    : QWidget(parent)
    , m_text(authLabel(QString(), Fonts::text(14), AuthColors::error()))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new IconView(AuthIcons::errorOutline, 18, AuthColors::error()), 0, Qt::AlignTop);
    row->addWidget(m_text, 1);
    hide();
}

void AuthErrorLine::setText(const QString &text)
{
    if (text == m_text->text())
        return;
    m_text->setText(text);
    setAccessibleName(text);
    setVisible(!text.isEmpty());
    if (!text.isEmpty())
        announceLive(this);
}

QString AuthErrorLine::text() const
{
    return m_text->text();
}
