#pragma once

#include <functional>
#include <QAbstractButton>

struct DeskButtonContent;

// What the desk's buttons share: a label that is also their accessible name, an action whose
// absence disables them, a height that grows from the given one only by the extra lines of a
// label allowed to wrap, and a width that follows their content.
class DeskActionButton : public QAbstractButton
{
    Q_OBJECT

public:
    void setLabel(const QString &label);
    // An empty action disables the button.
    void setOnPressed(std::function<void()> onPressed);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    DeskActionButton(
        const QString &label, std::function<void()> onPressed, int height, double paddingX, QWidget *parent);

    virtual DeskButtonContent content() const = 0;
    // The content's box inside the button.
    QRectF contentBox() const;

private:
    std::function<void()> m_onPressed;
    int m_height;
    double m_paddingX;
};
