#pragma once

#include <QWidget>

class QAbstractButton;

// The sidebar's notice that websites are not blocked on this computer. It follows the website
// blocker and takes no space while websites can be blocked; a tap explains why.
class WebsiteWarningCard final : public QWidget
{
    Q_OBJECT

public:
    explicit WebsiteWarningCard(QWidget *parent = nullptr);

    QAbstractButton *button() const { return m_button; }
    // Whether the notice shows; hidden, the card has no height.
    bool shown() const;

private:
    void refresh();

    QAbstractButton *m_button;
};
