#pragma once

#include <QWidget>

// The app's mark, drawn in code: a rounded blue tile with a ring and a dot. With a glow the
// widget is taller than the tile and a soft blue light falls below it.
class LogoMark final : public QWidget
{
    Q_OBJECT

public:
    LogoMark(int size, double cornerRadius, bool glow, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_size;
    double m_cornerRadius;
    bool m_glow;
};
