#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QAbstractButton;
class QWidget;

// Finds the program's visible widgets the way a person names them: by objectName or by a text
// they show.
namespace widgetLookup {

// Every visible widget, depth first in stacking order, so a later one is drawn above an earlier
// one; the active window's widgets come last.
QList<QWidget *> visibleWidgets();

// What a widget shows or is announced by: a button's or label's text, a field's hint, its
// accessible name and tooltip.
QStringList shownTexts(const QWidget *widget);

// The visible widget with this objectName or shown text; of several, the topmost. "@focus" names
// the widget with the keyboard focus of the active (or else the largest) window.
QWidget *find(const QString &selector);

// The checkable button a widget belongs to: itself, or the first one inside its nearest ancestor
// that holds one (a row's check box).
QAbstractButton *checkableOf(QWidget *widget);

// The window screenshots are taken of: the active one, else the largest visible one.
QWidget *mainWindow();

// One line about a widget for a person reading a listing.
QString describe(const QWidget *widget);

} // namespace widgetLookup
