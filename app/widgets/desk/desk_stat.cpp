/*
 * Stacks a number label over a caption label and joins both texts into one accessible name, such
 * as "7 Streak". Each setter rebuilds that name from its new text and the other label's current
 * one, so both labels must exist before either setter runs.
 */
#include "desk_stat.h"

#include "desk.h"
#include "desk_text_label.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/tabular_label.h"

#include <QVBoxLayout>

DeskStat::DeskStat(const QString &value, const QString &caption, double size, QWidget *parent)
    : QWidget(parent)
    , m_value(new TabularLabel(this))
    , m_caption(new DeskTextLabel(caption, Fonts::text(12.5), &Desk::mutedText, this))
{
    m_value->setObjectName(QStringLiteral("desk_stat_value"));
    m_value->setTextFont(Fonts::text(size, 800, -0.3));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_value);
    layout->addWidget(m_caption);
    setValue(value);
    refreshColors();
    // The number's label is given a plain colour, which has to be set again on a theme change; the
    // caption holds a function and refreshes itself.
    connect(&AppColors::instance(), &AppColors::changed, this, &DeskStat::refreshColors);
}

void DeskStat::setValue(const QString &value)
{
    m_value->setText(value);
    setAccessibleName(value + QLatin1Char(' ') + m_caption->text());
}

void DeskStat::setCaption(const QString &caption)
{
    m_caption->setText(caption);
    setAccessibleName(value() + QLatin1Char(' ') + caption);
}

QString DeskStat::value() const
{
    return m_value->text();
}

QString DeskStat::caption() const
{
    return m_caption->text();
}

void DeskStat::refreshColors()
{
    m_value->setColor(Desk::text());
}
