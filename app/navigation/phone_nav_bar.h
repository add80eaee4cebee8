#pragma once

#include <array>
#include <functional>
#include <QWidget>

class QAbstractButton;

// The phone form's bottom bar: the four pages with their painted icons, evenly spaced under a
// one-pixel line. The shell hands it the selected page.
class PhoneNavBar final : public QWidget
{
    Q_OBJECT

public:
    explicit PhoneNavBar(std::function<void(int pageIndex)> onSelect, QWidget *parent = nullptr);

    void setSelectedIndex(int index);
    QAbstractButton *item(int pageIndex) const { return m_items.at(pageIndex); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::array<QAbstractButton *, 4> m_items{};
};
