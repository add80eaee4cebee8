/*
 * Paints an action button whose label, icon and colours all follow one domain. setDomain is the
 * single place that changes them: it stores the domain, renews the label and asks for a repaint,
 * and content() and paintEvent read the stored domain afresh.
 */
#include "desktop/progress/domain_train_button.h"

#include "data/domain_palette.h"
#include "widgets/desk/desk_button_content.h"
#include "widgets/desk/desk_text.h"
#include "widgets/domain_colors.h"

#include <QPainter>

namespace {

QString trainLabel(CognitiveDomain domain)
{
    return QStringLiteral("Train ") + label(domain).toLower() + QStringLiteral(" in Games");
}

} // namespace

// The label passed here names the same domain that m_domain starts with, so text and colours agree
// before the first setDomain.
DomainTrainButton::DomainTrainButton(std::function<void()> onPressed, QWidget *parent)
    : DeskActionButton(trainLabel(CognitiveDomain::vorez), std::move(onPressed), 40, 14, parent)
{
    setObjectName(QStringLiteral("desktop_brain_train"));
}

void DomainTrainButton::setDomain(CognitiveDomain domain)
{
    m_domain = domain;
    if (text() != trainLabel(domain))
        setLabel(trainLabel(domain));
    // Needed apart from the label, since the icon and colours come from m_domain at paint time.
    update();
}

DeskButtonContent DomainTrainButton::content() const
{
    return {DomainPalette::of(m_domain).icon, 18, 8, text(), deskButtonText(600, 13.5), false, std::nullopt, 8, false};
}

void DomainTrainButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor border = domainColor(m_domain);
    QColor fill = border;
    border.setAlphaF(0.55f);
    fill.setAlphaF(0.08f);
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    // The half-pixel inset centres the one-pixel outline on whole pixels and keeps it inside the
    // widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    content().paint(painter, contentBox(), domainTextColor(m_domain));
}
