#pragma once

#include <optional>
#include <QList>
#include <QWidget>

class DeskPageHeader;

// The frame of one desktop page on the page background. Scrollable, header and body scroll
// together; otherwise the header stays and the body fills the rest and scrolls by itself.
class DeskPage final : public QWidget
{
    Q_OBJECT

public:
    DeskPage(const QString &title, const std::optional<QString> &subtitle, const QList<QWidget *> &actions,
        QWidget *child, bool scrollable, QWidget *parent = nullptr);

    DeskPageHeader *header() const { return m_header; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    DeskPageHeader *m_header;
};
