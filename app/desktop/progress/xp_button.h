#pragma once

#include "widgets/desk/desk_action_button.h"

#include <optional>

// The stadium-shaped XP balance in the page header: "<balance> XP", or "Rewards" until the
// wallet has been fetched. It opens the rewards.
class XpButton final : public DeskActionButton
{
    Q_OBJECT

public:
    explicit XpButton(std::function<void()> onPressed, QWidget *parent = nullptr);

    void setBalance(std::optional<int> balance);

protected:
    void paintEvent(QPaintEvent *event) override;
    DeskButtonContent content() const override;
};
