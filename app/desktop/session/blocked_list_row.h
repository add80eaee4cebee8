#pragma once

#include <QWidget>

class AppIcon;
class DeskTextLabel;
class IconView;
class TabularLabel;
struct SessionApp;

// "Not opened today", "Stopped once today" or "Stopped <n> times today".
QString blockedAttemptsText(int attempts);

// One program of the running session: icon, name, today's blocked attempts and, at the end, its
// own countdown, a lock or "Unlocked".
class BlockedListRow final : public QWidget
{
    Q_OBJECT

public:
    enum class Trailing { countdown, lock, unlocked };

    explicit BlockedListRow(QWidget *parent = nullptr);

    // perProgramTimes: the session gives its programs different start or end times.
    void set(const SessionApp &entry, int attemptsToday, bool perProgramTimes);

    Trailing trailing() const { return m_trailing; }

private:
    // Before the views: the name's colour reads it while the name is made.
    bool m_locked = true;
    Trailing m_trailing = Trailing::lock;
    AppIcon *m_icon;
    DeskTextLabel *m_name;
    DeskTextLabel *m_attempts;
    TabularLabel *m_countdown;
    IconView *m_lock;
    DeskTextLabel *m_unlocked;
};
