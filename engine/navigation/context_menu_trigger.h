#pragma once

#include <functional>
#include <QObject>
#include <QPoint>

class QWidget;

// Asks for a widget's context menu the usual ways: a right-click gives the pointer's global
// position; Shift+F10 or the menu key, while the keyboard focus is in the widget, give menuAnchor.
class ContextMenuTrigger final : public QObject
{
    Q_OBJECT

public:
    using Open = std::function<void(QPoint globalPos)>;

    // Watches the widget for as long as it lives.
    static void install(QWidget *widget, Open open);

    // Where a menu opened from the keyboard or from a button goes: 12 pixels in from the left on
    // the widget's bottom edge, global.
    static QPoint menuAnchor(const QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ContextMenuTrigger(QWidget *widget, Open open);

    Open m_open;
};
