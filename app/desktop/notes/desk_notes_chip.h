#pragma once

#include <QAbstractButton>

// A rounded filter chip of the Notes page; the selected one is outlined and washed in the accent.
// It reports its selected state as checked, which only the owner changes: a click asks, it does
// not toggle.
class DeskNotesChip final : public QAbstractButton
{
    Q_OBJECT

public:
    explicit DeskNotesChip(const QString &label, QWidget *parent = nullptr);

    void setSelected(bool selected) { setChecked(selected); }
    bool isSelected() const { return isChecked(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void nextCheckState() override { }
};
