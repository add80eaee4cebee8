#pragma once

#include <QAbstractButton>

// One segment of a DeskSegmented: checked while it is the chosen one, which the control decides,
// not the click. Its own class so that assistive tools can be told it is a button.
class DeskSegment final : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int height = 28;

    explicit DeskSegment(const QString &label, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void nextCheckState() override { }
    void paintEvent(QPaintEvent *event) override;
};
