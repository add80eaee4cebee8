#pragma once

#include "models/cognitive_domain.h"
#include "widgets/desk/desk_action_button.h"

// "Train memory in Games": an outlined button in the colour of the domain to train.
class DomainTrainButton final : public DeskActionButton
{
    Q_OBJECT

public:
    explicit DomainTrainButton(std::function<void()> onPressed, QWidget *parent = nullptr);

    void setDomain(CognitiveDomain domain);
    CognitiveDomain domain() const { return m_domain; }

protected:
    void paintEvent(QPaintEvent *event) override;
    DeskButtonContent content() const override;

private:
    CognitiveDomain m_domain = CognitiveDomain::vorez;
};
