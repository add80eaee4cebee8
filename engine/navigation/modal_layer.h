#pragma once

#include <QPointer>
#include <QWidget>

// A layer over the page beneath: a dimming scrim with the content placed on it. A press on the
// scrim outside the content asks for dismissal.
class ModalLayer : public QWidget
{
    Q_OBJECT

public:
    ModalLayer(QWidget *content, QWidget *parent);

    QWidget *content() const { return m_content; }

Q_SIGNALS:
    void dismissRequested();

protected:
    // Where the content goes inside the layer's rectangle.
    virtual QRect contentGeometry() const = 0;
    void placeContent();

    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    QPointer<QWidget> m_content;
};
