#pragma once

#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>

class DeskNotesEntryModel;

// Paints one note or stored file of the list as a card; every row has the same height. The
// session and parked tags are pills that show their tooltips on hover.
class DeskNotesEntryDelegate final : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int cardGap = 8;

    DeskNotesEntryDelegate(const DeskNotesEntryModel &model, QObject *parent = nullptr);

    static int rowHeight();
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;

private:
    // The card's row within the item's rectangle.
    static QRect cardRow(const QStyleOptionViewItem &option);
    // Every card has the same size, so its rounded frame is drawn once per state and theme.
    const QPixmap &frame(QSize size, bool selected, bool focused, qreal ratio) const;

    const DeskNotesEntryModel &m_model;
    mutable QHash<QString, QPixmap> m_frames;
};
