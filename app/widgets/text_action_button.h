#pragma once

#include <QAbstractButton>

// A small borderless text button in the accent text colour, for actions in a card's header.
class TextActionButton final : public QAbstractButton
{
    Q_OBJECT

public:
    explicit TextActionButton(const QString &label, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
