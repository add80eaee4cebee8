#pragma once

#include <QStyledItemDelegate>

class DeskNotesEntryModel;

// Paints one note or stored file of the list as a card; every row has the same height.
class DeskNotesEntryDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int cardGap = 8;

    DeskNotesEntryDelegate(const DeskNotesEntryModel &model, QObject *parent = nullptr);

    static int rowHeight();
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const DeskNotesEntryModel &m_model;
};
