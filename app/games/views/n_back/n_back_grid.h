#pragma once

#include <optional>
#include <QList>
#include <QWidget>

class CellLookFades;

// The n-back's 3 × 3 grid, painted: the lit cell filled and glowing, the border in the run's
// flash colour. Both change with short fades on the engine's clock. Each cell keeps its key
// ("n_back_cell_<i>", "_lit" added while lit) on a bare child widget, for tests and assistive
// tools. It takes the room its page gives it and draws in the largest square centred there, at
// most `maxSide` wide, so a low window shrinks the grid instead of laying it under the buttons.
class NBackGrid final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int cellFadeMs = 100;
    static constexpr int borderFadeMs = 80;
    static constexpr int maxSide = 300;

    explicit NBackGrid(QWidget *parent = nullptr);

    // The lit cell (-1 for none) and the border's flash colour, if any.
    void showState(int lit, std::optional<QRgb> flash);
    const CellLookFades &cellLooks() const { return *m_cellLooks; }
    // One look: the border's.
    const CellLookFades &borderLook() const { return *m_borderLook; }
    // The square the grid and its border are drawn in.
    QRect board() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<QWidget *> m_cells;
    CellLookFades *m_cellLooks;
    CellLookFades *m_borderLook;
    bool m_flashing = false;
};
