#pragma once

#include "models/session_record.h"

#include <QDateTime>
#include <QList>
#include <QWidget>
#include <vector>

class DeskTextLabel;
class QGridLayout;
class QScrollArea;
class SessionsTableRow;

// The most recent vorez sessions in five columns: when, activity, device, length and opens
// stopped. Below 660 wide it keeps 660 and scrolls sideways. Rows are kept and refilled.
class SessionsTable final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int minimumTableWidth = 660;

    explicit SessionsTable(QWidget *parent = nullptr);
    ~SessionsTable() override;

    // Newest first; now is the instant of the page's build.
    void setSessions(const QList<SessionRecord> &sessions, const QDateTime &now);

    QScrollArea *scrollArea() const { return m_scroll; }
    int shownRows() const { return m_shown; }
    // The texts of a shown row's five cells.
    QStringList rowTexts(int row) const;
    // Whether a shown row's device is in the muted colour.
    bool deviceMuted(int row) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitHeight();

    DeskTextLabel *m_emptyLine;
    QScrollArea *m_scroll;
    QWidget *m_grid;
    QGridLayout *m_cells;
    std::vector<std::unique_ptr<SessionsTableRow>> m_rows;
    int m_shown = 0;
};
