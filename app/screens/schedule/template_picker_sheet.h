#pragma once

#include "models/schedule_template.h"
#include "widgets/long_press.h"

#include <functional>
#include <optional>
#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>

// What the template picker closed with: "Custom" or one template.
struct TemplateChoice
{
    bool custom = false;
    ScheduleTemplate shape;
};

// "Start from a template": "Custom" first, then every template. A long press on one of the user's
// templates removes it and closes the sheet without a choice.
class TemplatePickerSheet final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int longPressMs = LongPress::holdMs;

    TemplatePickerSheet(
        QList<ScheduleTemplate> templates, std::function<void(const QString &id)> onDelete, QWidget *parent = nullptr);

    static QCoro::Task<std::optional<TemplateChoice>> pick(
        QWidget *context, QList<ScheduleTemplate> templates, std::function<void(const QString &id)> onDelete);

protected:
    void paintEvent(QPaintEvent *event) override;
};
