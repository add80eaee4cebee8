#pragma once

#include <QWidget>

class QBoxLayout;

// The card a desktop dialog is drawn on: the surface colour with a hairline border and round
// corners, at most the given width; its height follows its layout.
class DialogSurface : public QWidget
{
    Q_OBJECT

public:
    explicit DialogSurface(int maxWidth, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    // The dialog's closing row, right-aligned: "Cancel" (closes without a value) and its action.
    void addActions(QBoxLayout *column, const QString &cancelKey, QWidget *action);

private:
    int m_maxWidth;
};
