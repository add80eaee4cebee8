#pragma once

#include <optional>
#include <string>
#include <vector>
#include <X11/Xlib.h>

// One Xlib connection of the host's own, beside Qt's. Errors about windows that vanished
// between two requests are trapped and counted, never fatal.
class X11Display final
{
public:
    X11Display();
    ~X11Display();
    X11Display(const X11Display &) = delete;
    X11Display &operator=(const X11Display &) = delete;

    Display *get() const { return m_display; }
    bool isOpen() const { return m_display != nullptr; }
    Window root() const { return DefaultRootWindow(m_display); }
    Atom atom(const char *name) const;

    // Runs the requests of a step and tells whether the server refused any of them.
    template <typename Step> bool trapped(Step step)
    {
        const unsigned long before = errorCount();
        step();
        XSync(m_display, False);
        return errorCount() == before;
    }

    std::optional<unsigned long> cardinal(Window window, Atom property) const;
    std::vector<unsigned long> cardinals(Window window, Atom property, Atom type) const;
    std::string text(Window window, Atom property) const;
    // The window's title: _NET_WM_NAME, else WM_NAME.
    std::string title(Window window) const;
    // WM_CLASS: instance and class.
    std::vector<std::string> windowClass(Window window) const;
    bool hasAtom(Window window, Atom property, Atom value) const;
    // A client message to the root window, as EWMH asks for state and activation requests.
    void sendRootMessage(Window window, Atom type, long d0, long d1 = 0, long d2 = 0, long d3 = 0);

private:
    static unsigned long errorCount();

    Display *m_display = nullptr;
};
