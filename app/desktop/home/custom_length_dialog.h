#pragma once

#include "widgets/dialog_surface.h"

#include <optional>
#include <QCoro/QCoroTask>

class QSlider;
class DeskTextLabel;

// Picks a session length from 5 minutes to 8 hours in steps of 5.
class CustomLengthDialog final : public DialogSurface
{
    Q_OBJECT

public:
    explicit CustomLengthDialog(int startMinutes, QWidget *parent = nullptr);

    // The chosen minutes, or none when cancelled or dismissed; starts from the given length.
    static QCoro::Task<std::optional<int>> show(QWidget *context, int minutes);

    int value() const { return m_value; }
    QSlider *slider() const { return m_slider; }

private:
    void setValue(int minutes);

    int m_value = 0;
    QSlider *m_slider;
    DeskTextLabel *m_shown;
};
