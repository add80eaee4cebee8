#pragma once

#include <QWidget>

class DeskButton;
class DeskTextLabel;
class SessionRing;
class VorezController;

// The main card of the running-session page: the countdown ring, the mini-timer and end-early
// buttons and the note about closing the window. Built for one strictness; refresh() moves the
// countdown on.
class SessionTimerCard final : public QWidget
{
    Q_OBJECT

public:
    SessionTimerCard(VorezController &controller, bool strict, QWidget *parent = nullptr);

    void refresh();

private:
    VorezController &m_controller;
    SessionRing *m_ring;
    DeskTextLabel *m_note;
    bool m_strict;
};
