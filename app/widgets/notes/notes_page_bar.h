#pragma once

class QString;
class QWidget;

// The flat top bar of a full notes page: the back control ("<prefix>_back"), which closes the
// page's route, and the title (18, extra bold); `trailing`, when given, ends the row.
QWidget *notesPageBar(QWidget *page, const QString &keyPrefix, const QString &title, QWidget *trailing = nullptr);

// Removes the page's route from its navigator, wherever it is on the stack.
void closeNotesPage(QWidget *page);
