/*
 * Lets the user pick a length on a slider whose positions are step numbers, not minutes. Each move
 * is converted to minutes and goes through setValue(), which keeps m_value and the texts in step.
 * The set button pops m_value, and show() returns it to the waiting caller.
 */
#include "desktop/home/custom_length_dialog.h"

#include "desktop/home/home_texts.h"
#include "desktop/start_dialog/length_label.h"
#include "navigation/navigator.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_heading.h"
#include "widgets/desk/desk_primary_button.h"
#include "widgets/desk/desk_text_label.h"

#include <QSlider>
#include <QVBoxLayout>

namespace {
constexpr int shortest = 5;
constexpr int step = 5;
// The last position gives 5 + 95 * 5 = 480 minutes.
constexpr int divisions = 95; // 5 to 480
} // namespace

CustomLengthDialog::CustomLengthDialog(int startMinutes, QWidget *parent)
    : DialogSurface(428, parent)
    , m_slider(new QSlider(Qt::Horizontal))
    , m_shown(new DeskTextLabel(QString(), Fonts::text(28, 800), &Desk::accentText))
{
    setObjectName(QStringLiteral("custom_length_dialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(14);
    column->addWidget(makeDeskHeading(QStringLiteral("How long?"), 18));
    m_shown->setObjectName(QStringLiteral("custom_length_value"));
    column->addWidget(m_shown);
    m_slider->setObjectName(QStringLiteral("custom_length_slider"));
    m_slider->setRange(0, divisions);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(1);
    m_slider->setFixedWidth(380);
    column->addWidget(m_slider);
    // Position 9, for example, stands for 5 + 9 * 5 = 50 minutes.
    connect(m_slider, &QSlider::valueChanged, this, [this](int division) { setValue(shortest + division * step); });

    auto *set = new DeskPrimaryButton(
        QStringLiteral("Set length"), MaterialIcons::check,
        [this] {
            // The value is read at the click, so the latest slider move counts.
            if (Navigator *navigator = Navigator::of(this))
                navigator->pop(m_value);
        },
        std::nullopt, 40, Desk::primary());
    set->setObjectName(QStringLiteral("custom_length_set"));
    addActions(column, QStringLiteral("custom_length_cancel"), set);

    const int start = HomeTexts::customLengthStart(startMinutes);
    m_slider->setValue((start - shortest) / step);
    // Needed although the slider was just set: QSlider signals only a changed value, and a start
    // of 5 minutes maps to position 0, where it already stands. Without this call m_value would
    // stay 0 and the label empty.
    setValue(start);
}

QCoro::Task<std::optional<int>> CustomLengthDialog::show(QWidget *context, int minutes)
{
    Navigator *navigator = context ? Navigator::of(context) : nullptr;
    if (!navigator)
        co_return std::nullopt;
    auto *dialog = new CustomLengthDialog(minutes);
    auto answered = navigator->showDialog<int>(dialog);
    dialog->slider()->setFocus();
    const std::optional<int> chosen = co_await std::move(answered);
    co_return chosen;
}

void CustomLengthDialog::setValue(int minutes)
{
    m_value = minutes;
    const QString label = lengthLabel(minutes);
    m_shown->setText(label);
    // The slider itself knows only 0 to 95, so its tooltip and accessible name carry the readable
    // length.
    m_slider->setToolTip(label);
    m_slider->setAccessibleName(label);
}
