#pragma once

#include "tray_menu_model.h"

#include <functional>
#include <QObject>
#include <QPointer>

class MainWindow;
class QAction;
class QMenuBar;

// Where the desktop shows no tray, closing the window only minimises it, and the tray menu's quit
// item is out of reach: the window then offers that item itself, in a menu bar of its own and as
// Ctrl+Q, with the tray item's text and enablement.
class WindowQuitMenu final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WindowQuitMenu)

public:
    explicit WindowQuitMenu(MainWindow &window);
    ~WindowQuitMenu() override;

    // Mini mode's small window keeps the shortcut but not the bar.
    void update(bool offered, bool miniMode, const TrayMenuItem &quit);
    bool isOffered() const { return m_offered; }

    std::function<void()> onQuit;

private:
    MainWindow &m_window;
    QPointer<QMenuBar> m_bar;
    QAction *m_quit;
    bool m_offered = false;
};
