#include "window_quit_menu.h"

#include "main_window.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

WindowQuitMenu::WindowQuitMenu(MainWindow &window)
    : m_window(window)
    , m_quit(new QAction(this))
{
    m_quit->setObjectName(QStringLiteral("window_quit"));
    m_quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    m_quit->setEnabled(false);
    connect(m_quit, &QAction::triggered, this, [this] {
        if (onQuit)
            onQuit();
    });
    // On the window, so that the shortcut works while the bar is hidden in mini mode.
    m_window.addAction(m_quit);

    // The application lays its view into the window's layout, below the bar.
    if (!m_window.layout())
        new QVBoxLayout(&m_window);
    m_window.layout()->setContentsMargins(0, 0, 0, 0);
    m_bar = new QMenuBar(&m_window);
    m_bar->setObjectName(QStringLiteral("window_quit_bar"));
    // A desktop's global menu would take it out of the window.
    m_bar->setNativeMenuBar(false);
    QMenu *menu = m_bar->addMenu(QStringLiteral("Stellwick"));
    menu->setObjectName(QStringLiteral("window_quit_menu"));
    menu->addAction(m_quit);
    m_bar->hide();
    m_window.layout()->setMenuBar(m_bar);
}

WindowQuitMenu::~WindowQuitMenu()
{
    if (m_bar && m_window.layout())
        m_window.layout()->setMenuBar(nullptr);
    delete m_bar;
}

void WindowQuitMenu::update(bool offered, bool miniMode, const TrayMenuItem &quit)
{
    m_offered = offered;
    m_quit->setText(quit.text);
    m_quit->setEnabled(offered && quit.enabled);
    const bool barShown = offered && !miniMode;
    m_bar->setVisible(barShown);
    if (miniMode)
        return;
    // The application keeps at least the smallest window's room below the bar.
    const int barHeight = barShown ? m_bar->sizeHint().height() : 0;
    m_window.setMinimumSize(MainWindow::minimumWidth, MainWindow::minimumHeight + barHeight);
}
