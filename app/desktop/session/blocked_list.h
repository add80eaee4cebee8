#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class BlockedListRow;
class DeskButton;
class DeskTextLabel;
class QVBoxLayout;
class VorezController;

// The "Blocked right now" card: the session's programs, still locked first, each with today's
// blocked attempts; or a line when the session blocks every program or none. Its "Add" opens the
// sheet that adds programs with their own time.
class BlockedList final : public QWidget
{
    Q_OBJECT

public:
    explicit BlockedList(VorezController &controller, QWidget *parent = nullptr);

    void refresh();

private:
    VorezController &m_controller;
    DeskTextLabel *m_message;
    DeskButton *m_add; // opens the sheet that adds programs to the session
    QVBoxLayout *m_rowsLayout;
    QList<BlockedListRow *> m_rows;
    QStringList m_rowPackages; // the packages the rows show, in their order
};
