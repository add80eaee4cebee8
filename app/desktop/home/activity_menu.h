#pragma once

#include "models/vorez_activity_type.h"

#include <array>
#include <optional>
#include <QAbstractButton>
#include <QCoro/QCoroTask>

// The compact bordered box "Activity: <name>" with a drop-down arrow.
class ActivityButton final : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ActivityButton(QWidget *parent = nullptr);

    void setActivityLabel(const QString &label);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The menu of the activities a quick start offers, the current one checked. Learning is never
// offered here.
class ActivityMenu final
{
public:
    ActivityMenu() = delete;

    static constexpr std::array<VorezActivityType, 3> offered{
        VorezActivityType::deepWork, VorezActivityType::silentVorez, VorezActivityType::brainTraining};

    // Opens under the anchor; the chosen activity, or none when dismissed.
    static QCoro::Task<std::optional<VorezActivityType>> show(QWidget *anchor, VorezActivityType current);
};
