/*
 * Shows the outcome of a finished run and offers replay and close. The constructor builds the
 * widgets with their callbacks but leaves the texts empty; refresh() fills them from the run's
 * result and then lets placeButtons() choose the row's direction. A required count above zero
 * makes the view gated: headline, hint and button labels then depend on whether the run was
 * solved. With zero or less, a finished run always counts as solved.
 */
#include "games/views/micro_challenge/micro_challenge_result_view.h"

#include "games/views/micro_challenge/micro_challenge_run.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "ui/themed_color.h"
#include "widgets/accent.h"
#include "widgets/desk/desk_button.h"
#include "widgets/desk/desk_primary_button.h"

#include <cmath>
#include <QBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

constexpr int buttonGap = 12;

QLabel *centredLabel(const QString &name, const QFont &font, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

} // namespace

// The run is kept as a plain pointer and not owned, so it must outlive this view. The label is for
// the close button of a solved run; both buttons start without text until refresh() sets it.
MicroChallengeResultView::MicroChallengeResultView(MicroChallengeRun *run, int requiredCorrect, QString label,
    std::function<void()> onReplay, std::function<void()> onClose, QWidget *parent)
    : QWidget(parent)
    , m_run(run)
    , m_requiredCorrect(requiredCorrect)
    , m_label(std::move(label))
    , m_bolt(centredLabel(u"micro_result_bolt"_s, Fonts::icons(48), this))
    , m_headline(centredLabel(u"micro_result_headline"_s, Fonts::text(15, 800, 1.5), this))
    , m_score(centredLabel(u"micro_result_score"_s, Fonts::text(56, 800), this))
    , m_summary(centredLabel(u"micro_result_summary"_s, Fonts::text(14, 500), this))
    , m_hint(centredLabel(u"micro_result_hint"_s, Fonts::text(13, 500), this))
    , m_insight(centredLabel(u"micro_result_insight"_s, Fonts::text(14, 400), this))
    , m_replay(new DeskButton(QString(), std::nullopt, std::move(onReplay), std::nullopt, std::nullopt, 48, this))
    , m_close(new DeskPrimaryButton(
          QString(), MaterialIcons::check, std::move(onClose), std::nullopt, 48, QColor(0xFF0066FF), this))
{
    setObjectName(u"micro_challenge_result"_s);
    m_replay->setObjectName(u"micro_result_replay"_s);
    m_close->setObjectName(u"micro_result_close"_s);
    m_insight->setMargin(16);
    m_insight->setAutoFillBackground(true);
    QPalette insightPalette = m_insight->palette();
    insightPalette.setColor(QPalette::Window, AppColors::overlay(0.05));
    m_insight->setPalette(insightPalette);
    m_bolt->setText(QString(QChar(MaterialIcons::bolt)));

    m_buttons = new QBoxLayout(QBoxLayout::LeftToRight);
    m_buttons->setSpacing(buttonGap);
    m_buttons->addWidget(m_replay, 1);
    m_buttons->addWidget(m_close, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 32, 24, 24);
    layout->setSpacing(12);
    layout->addStretch();
    layout->addWidget(m_bolt);
    layout->addWidget(m_headline);
    layout->addWidget(m_score);
    layout->addWidget(m_summary);
    layout->addWidget(m_hint);
    layout->addWidget(m_insight);
    layout->addSpacing(8);
    layout->addLayout(m_buttons);
    layout->addStretch();
}

// Does nothing while the run has no result, which is the case from the start of a run until it
// finishes; the previous texts then stay.
void MicroChallengeResultView::refresh()
{
    if (!m_run->result())
        return;
    const CognitiveGameResult &result = *m_run->result();
    const bool solved = m_run->isSolved(m_requiredCorrect);
    const bool gated = m_requiredCorrect > 0;

    // The bolt takes the colour of the puzzle just played, which a replay changes.
    setTextColor(m_bolt, QColor::fromRgba(info(m_run->kind()).accent));

    if (!gated) {
        m_headline->setText(u"URGE CONVERTED"_s);
        ThemedColor::follow(m_headline, QPalette::WindowText, [] { return AppColors::ink(Accent::green); });
    } else {
        m_headline->setText(solved ? u"PUZZLE SOLVED"_s : u"NOT SOLVED YET"_s);
        // Captured by value below, because the function handed over may be called after this block
        // has ended.
        const QRgb accent = solved ? Accent::green : Accent::amber;
        ThemedColor::follow(m_headline, QPalette::WindowText, [accent] { return AppColors::ink(accent); });
    }
    m_score->setText(QString::number(result.score));
    m_summary->setText(u"%1 correct \u2022 %2% accuracy \u2022 +%3 XP"_s.arg(m_run->correct())
                           .arg(std::lround(result.accuracy * 100))
                           .arg(result.xpEarned));
    const bool showHint = gated && !solved;
    m_hint->setVisible(showHint);
    // Cleared as well as hidden, so no old hint stays in the label after a solved replay.
    m_hint->setText(showHint
            ? u"Get at least %1 right with half your answers correct to unlock the exit."_s.arg(m_requiredCorrect)
            : QString());
    m_insight->setText(result.insight);
    m_replay->setLabel(gated && !solved ? u"Try Again"_s : u"One More"_s);
    // Just the solved state opens the caller's own action by name. Without a gate isSolved() is
    // true, so the caller's label appears there too.
    m_close->setLabel(solved ? m_label : u"Back to Vorez"_s);
    // The new labels can change the width the buttons ask for, so the direction is decided again
    // after they are set.
    placeButtons();
}

void MicroChallengeResultView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeButtons();
}

// Compares the wider button with half of the row, since both get the same stretch. At a width of
// 360 the half is (360 - 24 - 24 - 12) / 2 = 150 pixels, so a button asking for 160 puts them one
// above the other.
void MicroChallengeResultView::placeButtons()
{
    const QMargins margins = layout()->contentsMargins();
    const int half = (width() - margins.left() - margins.right() - buttonGap) / 2;
    const bool sideBySide = qMax(m_replay->sizeHint().width(), m_close->sizeHint().width()) <= half;
    m_buttons->setDirection(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}
