#pragma once

#include <QWidget>

// A main and a side column: side by side (side at its fixed width) from 820 wide, else stacked.
class DeskColumns final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int breakpoint = 820;
    static constexpr int gap = 20;

    DeskColumns(QWidget *main, QWidget *side, int sideWidth, QWidget *parent = nullptr);

    bool sideBySide() const { return width() >= breakpoint; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    static int heightOf(const QWidget *widget, int width);
    void place();

    QWidget *m_main;
    QWidget *m_side;
    int m_sideWidth;
};
