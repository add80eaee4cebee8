#pragma once

#include <functional>
#include <QAbstractButton>

// The large full-width action button of the phone-style screens: a blue gradient for the main
// action, a quiet tinted fill for the secondary one. Without an action it looks the same and a
// tap does nothing.
class CustomButton final : public QAbstractButton
{
    Q_OBJECT

public:
    CustomButton(const QString &text, std::function<void()> onPressed, char16_t icon, bool isSecondary = false,
        QWidget *parent = nullptr);

    bool isSecondary() const { return m_secondary; }
    char16_t glyph() const { return m_icon; }
    void setGlyph(char16_t icon);
    QColor contentColor() const;
    // A label too long for one line takes more lines and the button grows, instead of being cut;
    // for narrow dialogs whose label carries a number.
    void setLabelWraps(bool wraps);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_wraps; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<void()> m_onPressed;
    char16_t m_icon;
    bool m_secondary;
    bool m_wraps = false;
};
