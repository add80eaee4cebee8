/*
 * Keeps a scrolling column of widgets in step with a list of string keys. A row whose key persists
 * keeps its widget, and so its state; make is called for new keys. An optional leading widget
 * stays above the rows.
 */
#include "widgets/notes/keyed_row_list.h"

#include <QSet>
#include <QVBoxLayout>

KeyedRowList::KeyedRowList(int spacing, QWidget *leading, QWidget *parent)
    : QScrollArea(parent)
    , m_fixed(leading ? 1 : 0)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(16, 8, 16, 16);
    m_column->setSpacing(spacing);
    if (leading)
        m_column->addWidget(leading);
    m_column->addStretch();
    setWidget(content);
}

void KeyedRowList::setRows(const QStringList &keys, const std::function<QWidget *(const QString &key)> &make)
{
    // The layout items are rebuilt; the widgets stay, and the stretch stays last.
    while (m_column->count() > m_fixed + 1)
        delete m_column->takeAt(m_fixed);
    QHash<QString, QWidget *> kept;
    for (const QString &key : keys) {
        QWidget *row = m_rows.take(key);
        if (!row) {
            row = make(key);
            row->setObjectName(key);
        }
        m_column->insertWidget(m_column->count() - 1, row);
        kept.insert(key, row);
    }
    // Reused rows were taken out of m_rows above, so what remains are rows whose keys have gone.
    for (QWidget *gone : std::as_const(m_rows))
        gone->deleteLater();
    m_rows = kept;
}
