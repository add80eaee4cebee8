#pragma once

#include <functional>
#include <QList>
#include <QWidget>

class QLabel;
class QScrollArea;
class QVBoxLayout;

// A scrolling column of rows that are built once and then only shown or hidden, so a search
// costs no widget work beyond visibility; a muted line stands in while no row is shown.
class FilteredRows final : public QWidget
{
    Q_OBJECT

public:
    explicit FilteredRows(const QString &emptyText, QWidget *parent = nullptr);

    void addRow(QWidget *row);
    const QList<QWidget *> &rows() const { return m_rows; }

    // Shows the rows for which the test holds, by their index.
    void filter(const std::function<bool(qsizetype index)> &shown);
    bool emptyShown() const;
    QLabel *emptyLabel() const { return m_empty; }

private:
    QList<QWidget *> m_rows;
    QVBoxLayout *m_column;
    QScrollArea *m_scroll;
    QLabel *m_empty;
};
