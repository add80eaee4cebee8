#pragma once

#include "widgets/rounded_field.h"

#include <QComboBox>

// A drop-down in the box of a `RoundedField`: the chosen entry's glyph and text, and a chevron at
// the end. Its list opens under it on a rounded surface; the chosen entry is tinted and written in
// the accent. Everything takes the theme in force when painted. The wheel changes the entry only
// while the field has the keyboard, so a page scrolled past it keeps its value.
class DropDownField final : public QComboBox
{
    Q_OBJECT
    // Read by tools that check the shown text, as for a label.
    Q_PROPERTY(QString text READ currentText)

public:
    explicit DropDownField(QRgb accent, RoundedFieldLook look = {.outlined = true}, QWidget *parent = nullptr);

    // An entry with a glyph of the icon font before its text (none for 0); `data` is its item data.
    void addEntry(const QString &text, char16_t glyph = 0, const QVariant &data = {});
    char16_t glyphAt(int index) const;
    bool hasGlyphs() const { return m_hasGlyphs; }

    QRgb accent() const { return m_accent; }
    const RoundedFieldLook &look() const { return m_look; }

    void showPopup() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QRgb m_accent;
    RoundedFieldLook m_look;
    bool m_hasGlyphs = false;
};
