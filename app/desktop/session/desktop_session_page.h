#pragma once

#include <optional>
#include <QString>
#include <QWidget>

class BlockedList;
class DeskPage;
class ParkThoughtCard;
class SessionTimerCard;
class VorezController;

// The desktop Home tab while a session runs: the countdown ring, the programs blocked right now
// and the park-a-thought card. It follows the controller, which notifies once a second during a
// session; the frame around the cards is made again only when its title, subtitle, pills or
// theme change, so the park field keeps its text and focus.
class DesktopSessionPage final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int sideWidth = 380;

    explicit DesktopSessionPage(VorezController &controller, QWidget *parent = nullptr);

    // Moves keyboard focus to the park field (Ctrl+N, the tray's park command).
    void focusParkField();
    void refresh();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // What the frame shows besides the cards; a change makes the frame again.
    struct Frame
    {
        QString title;
        QString subtitle;
        bool blockAllApps = false;
        bool strict = false;
        bool dark = false;
        bool operator==(const Frame &) const = default;
    };

    void build(const Frame &frame);
    void dropFrame();

    VorezController &m_controller;
    ParkThoughtCard *m_park;
    DeskPage *m_page = nullptr;
    SessionTimerCard *m_timer = nullptr;
    BlockedList *m_blocked = nullptr;
    std::optional<Frame> m_frame;
};
