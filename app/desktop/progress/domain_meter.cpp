/*
 * Draws one skill domain as a row of labels over a thin bar, with the colours of the dot and the
 * bar taken from the domain given at construction. The constructor builds the children once, and
 * setValues then pushes a score, a trend and two flags into them, so refreshing never rebuilds the
 * layout. The same call rewrites the accessible name, which keeps the spoken text in step with the
 * labels. The small getters read back from the labels themselves rather than from stored copies.
 */
#include "desktop/progress/domain_meter.h"

#include "desktop/progress/progress_texts.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/tabular_label.h"
#include "widgets/accent.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/domain_colors.h"

#include <algorithm>
#include <cmath>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The domain's square dot.
class DomainMeterDot final : public QWidget
{
public:
    explicit DomainMeterDot(CognitiveDomain domain)
        : m_domain(domain)
    {
        setFixedSize(8, 8);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(domainColor(m_domain));
        painter.drawRoundedRect(QRectF(rect()), 2, 2);
    }

private:
    CognitiveDomain m_domain;
};

} // namespace

// The track and the filled share of 1000.
class DomainMeterBar final : public QWidget
{
public:
    explicit DomainMeterBar(CognitiveDomain domain)
        : m_domain(domain)
    {
        setFixedHeight(6);
    }

    void setFraction(double fraction)
    {
        // Exact comparison is enough here: the same score always gives the same fraction, and the
        // only purpose is to skip a needless repaint.
        if (fraction == m_fraction)
            return;
        m_fraction = fraction;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Desk::hairline());
        painter.drawRoundedRect(QRectF(rect()), 3, 3);
        // A fraction of 0 leaves just the track, so a missing score and a score of 0 look alike in
        // the bar; the score text tells them apart.
        if (m_fraction > 0) {
            painter.setBrush(domainColor(m_domain));
            painter.drawRoundedRect(QRectF(0, 0, width() * m_fraction, height()), 3, 3);
        }
    }

private:
    CognitiveDomain m_domain;
    double m_fraction = 0;
};

DomainMeter::DomainMeter(CognitiveDomain domain, QWidget *parent)
    : QWidget(parent)
    , m_domain(domain)
    , m_lowest(new DeskTextLabel(
          QStringLiteral("lowest"), Fonts::text(11.5, 600), [] { return QColor::fromRgba(Accent::red); }))
    , m_score(new TabularLabel)
    , m_trend(new TabularLabel)
    , m_bar(new DomainMeterBar(domain))
{
    setObjectName(QStringLiteral("desktop_brain_meter_") + label(domain).toLower());
    m_lowest->setObjectName(QStringLiteral("desktop_brain_meter_lowest"));
    m_score->setTextFont(Fonts::text(13.5, 700));
    m_score->setAlignment(Qt::AlignRight);
    m_trend->setTextFont(Fonts::text(12.5, 600));
    m_trend->setAlignment(Qt::AlignRight);
    // The fixed width keeps the score column aligned between meters whose trend texts differ in
    // length or are empty.
    m_trend->setFixedWidth(44);

    auto *row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(new DomainMeterDot(domain), 0, Qt::AlignVCenter);
    row->addSpacing(8);
    row->addWidget(new DeskTextLabel(label(domain), Fonts::text(13.5, 500), &Desk::text));
    row->addSpacing(6);
    row->addWidget(m_lowest);
    row->addStretch(1);
    row->addWidget(m_score);
    row->addWidget(m_trend);
    // Installing this layout on the widget makes it the parent of the labels, dot and bar created
    // above without one.
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addLayout(row);
    column->addWidget(m_bar);
}

void DomainMeter::setValues(std::optional<double> score, std::optional<int> trend, bool trendColumn, bool lowest)
{
    // Rounded once, so that the label and the accessible name give the same number; 639.6 reads as
    // 640 in both.
    const std::optional<int> shown = score ? std::optional(int(std::lround(*score))) : std::nullopt;
    m_score->setText(shown ? QString::number(*shown) : QStringLiteral("—"));
    m_score->followColor(shown ? &Desk::text : &Desk::mutedText);
    // A hidden label gives up its place in the row, while a visible one with empty text keeps its
    // 44 pixels. That is why the column's visibility is separate from whether this domain has a
    // trend.
    m_trend->setVisible(trendColumn);
    m_trend->setText(trend ? DeskProgressTexts::trendText(*trend) : QString());
    // A missing trend also picks red, which doesn't show because its text is empty.
    m_trend->followColor([up = trend && *trend >= 1] { return AppColors::ink(up ? Accent::green : Accent::red); });
    m_lowest->setVisible(lowest);
    // Uses the unrounded score: 640 fills 0.64 of the track, and 1200 is held at 1.0 so the fill
    // can't run past the end.
    m_bar->setFraction(score ? std::clamp(*score / 1000, 0.0, 1.0) : 0.0);
    setAccessibleName(DeskProgressTexts::meterLabel(label(m_domain), shown, trend, lowest));
}

QString DomainMeter::scoreText() const
{
    return m_score->text();
}

QString DomainMeter::trendText() const
{
    return m_trend->text();
}

QColor DomainMeter::trendColor() const
{
    return m_trend->color();
}

bool DomainMeter::lowestShown() const
{
    // isHidden reads the label's own flag, so the answer holds even while the page around it isn't
    // on screen; isVisible would then be false.
    return !m_lowest->isHidden();
}

bool DomainMeter::trendColumnShown() const
{
    return !m_trend->isHidden();
}
