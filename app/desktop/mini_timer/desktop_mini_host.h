#pragma once

#include <optional>
#include <QPointer>
#include <QSize>
#include <QWidget>

class MiniTimerView;
class VorezController;

// Holds the whole interface and, in mini mode, the mini timer over it. The interface is never
// made again nor moved to another parent: in mini mode it is only hidden, kept at the last
// full-window size from the top left, so pages keep their layout, typed text, scroll positions
// and open dialogs, and takes no pointer input; the timer fills the small window meanwhile.
class DesktopMiniHost final : public QWidget
{
    Q_OBJECT

public:
    // The window's size before any full-window size was seen.
    static constexpr QSize assumedFullSize{1180, 780};

    DesktopMiniHost(VorezController &controller, QWidget *content, QWidget *parent = nullptr);

    QWidget *content() const { return m_content; }
    // The timer while mini mode is on, else null.
    MiniTimerView *timer() const { return m_timer; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void follow(bool mini);
    void place();

    VorezController &m_controller;
    QWidget *m_content;
    MiniTimerView *m_timer = nullptr;
    std::optional<QSize> m_fullSize;
    // Where the keyboard was in the interface before mini mode hid it.
    QPointer<QWidget> m_focus;
};
