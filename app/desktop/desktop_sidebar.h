#pragma once

#include "desktop/sidebar_values.h"

#include <array>
#include <functional>
#include <QWidget>

class ElidedLine;
class SidebarNavItem;
class QToolButton;

// The fixed column at the left of the desktop shell: the brand, the four page entries with their
// key hints (the Home entry shows a running session's countdown instead), the website warning
// and the profile row.
// It holds no state of its own: the shell hands it fresh values at each refresh.
class DesktopSidebar final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int sidebarWidth = 232;

    explicit DesktopSidebar(std::function<void(int pageIndex)> onSelect, QWidget *parent = nullptr);

    void setValues(const SidebarValues &values);
    SidebarNavItem *item(int pageIndex) const { return m_items.at(pageIndex); }
    // The page that opens the settings; the gear button shows only once one is given.
    void setSettingsPage(std::function<QWidget *()> makePage);
    // Puts the account picture in the profile row's avatar place.
    void setAvatar(QWidget *avatar);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *buildProfileRow();
    void openSettings();

    std::array<SidebarNavItem *, 4> m_items{};
    QWidget *m_avatarSlot = nullptr;
    ElidedLine *m_name = nullptr;
    ElidedLine *m_streak = nullptr;
    QToolButton *m_settings = nullptr;
    std::function<QWidget *()> m_settingsPage;
};
