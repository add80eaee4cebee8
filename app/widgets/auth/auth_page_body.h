#pragma once

#include <QMargins>
#include <QScrollArea>

class QVBoxLayout;

// The layout of every account screen: a scrolling column with its controls at the top and a
// footer at the bottom edge, or after the content when that is taller than the screen.
class AuthPageBody final : public QScrollArea
{
    Q_OBJECT

public:
    explicit AuthPageBody(QMargins padding = QMargins(24, 16, 24, 24), QWidget *parent = nullptr);
    // A body that fills the whole screen, edge to edge.
    static AuthPageBody *filling(QWidget *screen);

    void addChild(QWidget *child, int spacingBefore = 0);
    void addFooter(QWidget *footer, int spacingBefore = 0);
    QWidget *footerArea() const { return m_footer; }

private:
    QVBoxLayout *m_children;
    QWidget *m_footer;
    QVBoxLayout *m_footerLayout;
};
