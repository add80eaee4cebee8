#pragma once

#include <optional>
#include <QAbstractButton>

// A small borderless text button in the accent text colour, for actions in a card's header.
class TextActionButton final : public QAbstractButton
{
    Q_OBJECT

public:
    explicit TextActionButton(const QString &label, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    // A glyph of the icon font before the label, in the label's colour; none by default.
    void setGlyph(std::optional<char16_t> glyph);
    std::optional<char16_t> glyph() const { return m_glyph; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<char16_t> m_glyph;
};
