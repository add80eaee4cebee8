#pragma once

#include <memory>
#include <QStringList>

class PluginRegistrar;
class QApplication;
class QLibrary;
class QWidget;
class QuitSignals;

// What the host starts: the Qt application, quit signals, the log file and the plug-ins, then
// the application library from the data/ folder beside the executable.
class Engine final
{
public:
    Engine(int &argc, char **argv);
    ~Engine();
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    // Loads the application library and calls its entry; false (logged) when it cannot.
    bool startApp(QWidget *window);
    int exec();

    static QString appLibraryPath();

private:
    std::unique_ptr<QApplication> m_app;
    std::unique_ptr<QuitSignals> m_quitSignals;
    std::unique_ptr<PluginRegistrar> m_plugins;
    std::unique_ptr<QLibrary> m_appLibrary;
};
