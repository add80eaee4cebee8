#pragma once

#include <array>
#include <functional>
#include <QWidget>

class QAbstractButton;

// The Games | Progress switch in the header of each view of the Games and progress page. Its
// segments take focus from the keyboard only, so a click leaves focus where it was.
class HubSwitch final : public QWidget
{
    Q_OBJECT

public:
    // onSelect gets the segment chosen: 0 Games, 1 Progress.
    explicit HubSwitch(std::function<void(int)> onSelect, QWidget *parent = nullptr);

    void setSelected(int segment);
    int selected() const { return m_selected; }
    QAbstractButton *segment(int index) const { return m_segments.at(std::size_t(index)); }
    bool hasFocusedSegment() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::array<QAbstractButton *, 2> m_segments{};
    int m_selected = -1;
};
