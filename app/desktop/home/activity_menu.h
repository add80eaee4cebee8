#pragma once

#include "models/vorez_activity_type.h"
#include "widgets/dialog_surface.h"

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

// The activities a quick start offers, 48 high each, the current one marked. Learning is never
// offered here.
class ActivityMenu final : public DialogSurface
{
    Q_OBJECT

public:
    static constexpr std::array<VorezActivityType, 3> offered{
        VorezActivityType::deepWork, VorezActivityType::silentVorez, VorezActivityType::brainTraining};

    explicit ActivityMenu(VorezActivityType current, QWidget *parent = nullptr);

    // The chosen activity, or none when dismissed.
    static QCoro::Task<std::optional<VorezActivityType>> show(QWidget *context, VorezActivityType current);
};
