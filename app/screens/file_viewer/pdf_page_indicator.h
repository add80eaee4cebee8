#pragma once

#include <optional>
#include <QAbstractButton>

// The floating "3 / 12" pill over the pages; a press asks to go to a page.
class PdfPageIndicator final : public QAbstractButton
{
    Q_OBJECT

public:
    explicit PdfPageIndicator(QWidget *parent = nullptr);

    // Hidden while either is unknown.
    void setPages(std::optional<int> current, std::optional<int> count);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
