/*
 * Matches a selector string to a widget by walking the live Qt widget tree. The visible top-level
 * windows are gathered with the active one last, each is walked depth first, and the lookup keeps
 * the last match, so the order of that list alone decides between duplicates. Nothing is cached: a
 * call reads the widgets as they are at that moment.
 */
#include "widget_lookup.h"

#include <algorithm>
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace widgetLookup {

namespace {

// A hidden widget ends the walk of its branch. Child windows such as dialogs are skipped because
// QApplication::topLevelWidgets() lists them already; following them here would collect them
// twice.
void collect(QWidget *widget, QList<QWidget *> &out)
{
    if (!widget->isVisible())
        return;
    out.append(widget);
    for (QObject *child : widget->children()) {
        if (auto *childWidget = qobject_cast<QWidget *>(child); childWidget && !childWidget->isWindow())
            collect(childWidget, out);
    }
}

QList<QWidget *> visibleWindows()
{
    QList<QWidget *> windows;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            windows.append(window);
    }
    // The active window last: what a person works in is on top.
    std::stable_partition(
        windows.begin(), windows.end(), [](const QWidget *window) { return !window->isActiveWindow(); });
    return windows;
}

} // namespace

QList<QWidget *> visibleWidgets()
{
    QList<QWidget *> widgets;
    for (QWidget *window : visibleWindows())
        collect(window, widgets);
    return widgets;
}

QStringList shownTexts(const QWidget *widget)
{
    QStringList texts;
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        texts.append(button->text());
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        texts.append(label->text());
    if (const auto *field = qobject_cast<const QLineEdit *>(widget))
        texts.append(field->placeholderText());
    texts.append(widget->accessibleName());
    texts.append(widget->toolTip());
    // Null and empty strings compare equal in Qt, so this drops both.
    texts.removeAll(QString());
    texts.removeDuplicates();
    return texts;
}

QWidget *mainWindow()
{
    QWidget *largest = nullptr;
    for (QWidget *window : visibleWindows()) {
        if (window->isActiveWindow())
            return window;
        // The strict comparison keeps the earlier of two windows of equal area.
        if (!largest || window->width() * window->height() > largest->width() * largest->height())
            largest = window;
    }
    return largest;
}

QWidget *find(const QString &selector)
{
    if (selector == u"@focus") {
        if (QWidget *focused = QApplication::focusWidget())
            return focused;
        // The application has no focus widget while none of its windows is active, but a window
        // remembers which of its widgets last took the focus.
        QWidget *window = mainWindow();
        return window ? window->focusWidget() : nullptr;
    }
    QWidget *found = nullptr;
    for (QWidget *widget : visibleWidgets()) {
        if (widget->objectName() == selector || shownTexts(widget).contains(selector))
            found = widget;
    }
    return found;
}

QAbstractButton *checkableOf(QWidget *widget)
{
    // The climb stops below the window, whose whole content would otherwise be searched. For null
    // or for a window the loop never runs and the result is null.
    for (QWidget *scope = widget; scope && !scope->isWindow(); scope = scope->parentWidget()) {
        if (auto *button = qobject_cast<QAbstractButton *>(scope); button && button->isCheckable())
            return button;
        for (QAbstractButton *button : scope->findChildren<QAbstractButton *>()) {
            if (button->isCheckable() && button->isVisible())
                return button;
        }
    }
    return nullptr;
}

QString describe(const QWidget *widget)
{
    QString line = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        line += u" #" + widget->objectName();
    for (const QString &text : shownTexts(widget))
        line += u" \"" + text + u'"';
    if (!widget->isEnabled())
        line += QStringLiteral(" (disabled)");
    return line;
}

} // namespace widgetLookup
