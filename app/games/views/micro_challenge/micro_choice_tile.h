#pragma once

#include <optional>
#include <QAbstractButton>
#include <QColor>

// One answer of the colour clash or the quick maths: a card with the text and, for colours, a dot
// of the colour beside it. It answers on press, not release, for honest reaction times.
class MicroChoiceTile final : public QAbstractButton
{
    Q_OBJECT

public:
    explicit MicroChoiceTile(QWidget *parent = nullptr);

    void setChoice(const QString &text, std::optional<QColor> dot);
    std::optional<QColor> dot() const { return m_dot; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QColor> m_dot;
};
