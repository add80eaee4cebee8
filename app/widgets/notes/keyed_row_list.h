#pragma once

#include <functional>
#include <QHash>
#include <QScrollArea>

class QVBoxLayout;

// A scrolling column of row widgets kept by key: each update puts the rows back in the given
// order, makes the missing ones and deletes those no longer listed, so a row keeps its buttons,
// focus and scroll place across refreshes. `leading`, when given, stays above the rows.
class KeyedRowList final : public QScrollArea
{
    Q_OBJECT

public:
    explicit KeyedRowList(int spacing, QWidget *leading = nullptr, QWidget *parent = nullptr);

    // `make` builds the row of a new key; it is named by the key.
    void setRows(const QStringList &keys, const std::function<QWidget *(const QString &key)> &make);
    QWidget *row(const QString &key) const { return m_rows.value(key); }

private:
    QVBoxLayout *m_column;
    int m_fixed; // items before the rows
    QHash<QString, QWidget *> m_rows;
};
