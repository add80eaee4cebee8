#pragma once

#include <functional>
#include <QWidget>

class DeskTextLabel;
class IconView;
class ToggleSwitch;

// The strict-mode choice of the start card: a lock, the title, what strict means, and a switch.
class StrictRow final : public QWidget
{
    Q_OBJECT

public:
    explicit StrictRow(std::function<void(bool strict)> onSwitch, QWidget *parent = nullptr);

    void setStrict(bool strict);
    ToggleSwitch *toggle() const { return m_switch; }
    QString explanation() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    IconView *m_lock;
    DeskTextLabel *m_explanation;
    ToggleSwitch *m_switch;
};
