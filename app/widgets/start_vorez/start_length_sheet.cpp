/*
 * Lets the user pick a session length with a slider and hands it back as a task. The slider counts
 * divisions of step minutes; its handler turns a division back into minutes in m_value and renews
 * the shown text. The Done button pops m_value through the navigator, which is the result that
 * show awaits.
 */
#include "widgets/start_vorez/start_length_sheet.h"

#include "models/daily_budget.h"
#include "navigation/navigator.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/blocking/sheet_parts.h"
#include "widgets/custom_button.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text_label.h"

#include <algorithm>
#include <QHBoxLayout>
#include <QSlider>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

StartLengthSheet::StartLengthSheet(int minutes, QWidget *parent)
    : QWidget(parent)
    , m_value(std::clamp(minutes, shortest, longest))
    , m_slider(new QSlider(Qt::Horizontal))
    , m_shown(new DeskTextLabel(QString(), Fonts::text(34, 900), &Desk::accentText))
{
    setObjectName(u"start_length_sheet"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 10, 24, 24);
    column->setSpacing(14);
    column->addWidget(makeSheetHandle(), 0, Qt::AlignHCenter);
    column->addWidget(new DeskTextLabel(u"How long?"_s, Fonts::text(19, 800), &Desk::text));
    m_shown->setObjectName(u"start_custom_value"_s);
    m_shown->setAlignment(Qt::AlignHCenter);
    column->addWidget(m_shown);
    m_slider->setObjectName(u"start_custom_slider"_s);
    // The slider runs from 1 to 96: 90 minutes stand at 18, and 18 * 5 gives 90 again. Keep both
    // limits multiples of step, or this division cuts them short.
    m_slider->setRange(shortest / step, longest / step);
    m_slider->setValue(m_value / step);
    connect(m_slider, &QSlider::valueChanged, this, [this](int division) {
        m_value = division * step;
        m_shown->setText(DailyBudget::format(m_value));
        m_slider->setAccessibleName(m_shown->text());
    });
    column->addWidget(m_slider);
    auto *ends = new QHBoxLayout;
    ends->addWidget(new DeskTextLabel(u"5 min"_s, Fonts::text(12, 500), &Desk::mutedText));
    ends->addStretch(1);
    ends->addWidget(new DeskTextLabel(u"8 h"_s, Fonts::text(12, 500), &Desk::mutedText));
    column->addLayout(ends);
    auto *done = new CustomButton(
        u"Done"_s,
        [this] {
            if (Navigator *navigator = Navigator::of(this))
                navigator->pop(m_value);
        },
        MaterialIcons::check);
    done->setObjectName(u"start_custom_done"_s);
    column->addWidget(done);
    // The handler was connected after the first setValue and has not run yet, so the first text
    // and name are set here.
    m_shown->setText(DailyBudget::format(m_value));
    m_slider->setAccessibleName(m_shown->text());
}

QCoro::Task<std::optional<int>> StartLengthSheet::show(QWidget *context, int minutes)
{
    // Without a navigator no sheet is created and the caller gets no value, as after a dismissal.
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        co_return std::nullopt;
    auto picked = navigator->showBottomSheet<int>(new StartLengthSheet(minutes), {.maxHeightFactor = 1.0});
    co_return co_await std::move(picked);
}

void StartLengthSheet::paintEvent(QPaintEvent *)
{
    paintSheetSurface(this, 24);
}
