/*
 * Grades a password and paints the grade as four bars with a word beside them. setPassword()
 * stores the score and passes to restyle(), which hands one look per bar to the fades object.
 * paintEvent() reads back the colour that object shows at the moment, not the score's own colour,
 * so the two can differ while a change is running. A change of the app colours goes through
 * restyle() as well, with the score kept.
 */
#include "password_strength_meter.h"

#include "auth_rules.h"
#include "games/views/game_kit/cell_look_fades.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "widgets/auth/auth_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int labelWidth = 64;
constexpr double meterGap = 6;
constexpr int segmentChangeMs = 200;
constexpr int segmentCount = 4;
} // namespace

PasswordStrengthMeter::PasswordStrengthMeter(QWidget *parent)
    : QWidget(parent)
    , m_label(authLabel(QString(), Fonts::text(12, 600), AuthColors::muted()))
    , m_segments(new CellLookFades(segmentChangeMs, this))
{
    setObjectName(QStringLiteral("auth_strength"));
    setFixedHeight(20);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    m_label->setWordWrap(false);
    m_label->setFixedWidth(labelWidth);
    m_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(m_label);
    // Grades the empty string so that the label, the accessible name and the bars' looks are set
    // before the first paint.
    setPassword(QString());
    connect(&AppColors::instance(), &AppColors::changed, this, &PasswordStrengthMeter::restyle);
}

void PasswordStrengthMeter::setPassword(const QString &password)
{
    const AuthRules::Strength strength = AuthRules::passwordStrength(password);
    m_score = strength.score;
    m_label->setText(strength.label);
    setAccessibleName(strength.label);
    restyle();
}

void PasswordStrengthMeter::restyle()
{
    setLabelColor(m_label, scoreColor());
    QList<CellLook> looks;
    // Bars with an index below the score take its colour: a score of 2 fills bars 0 and 1 and
    // leaves 2 and 3 faint.
    for (int i = 0; i < segmentCount; ++i)
        looks.append({i < m_score ? scoreColor() : AppColors::overlay(0.12), {}, {}, {}});
    m_segments->setLooks(looks);
    update();
}

QColor PasswordStrengthMeter::shownSegmentColor(int index) const
{
    return m_segments->shown(index).fill;
}

QString PasswordStrengthMeter::label() const
{
    return m_label->text();
}

QColor PasswordStrengthMeter::scoreColor() const
{
    switch (m_score) {
    case 1:
        return QColor::fromRgba(0xFFEF4444);
    case 2:
        return QColor::fromRgba(0xFFF59E0B);
    case 3:
        return QColor::fromRgba(0xFF22C55E);
    case 4:
        return QColor::fromRgba(0xFF15803D);
    default:
        return AuthColors::muted();
    }
}

void PasswordStrengthMeter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The label column and a gap of 10 come off the width first. At width 292 the track is 218;
    // three gaps of 6 leave 200, so each bar is 50 wide and they start at 0, 56, 112 and 168.
    const double track = width() - labelWidth - 10;
    const double segment = (track - (segmentCount - 1) * meterGap) / segmentCount;
    for (int i = 0; i < segmentCount; ++i) {
        QPainterPath bar;
        bar.addRoundedRect(QRectF(i * (segment + meterGap), height() / 2.0 - 2, segment, 4), 2, 2);
        painter.fillPath(bar, shownSegmentColor(i));
    }
}
