#pragma once

#include <QLineEdit>

class QPainter;

struct RoundedFieldLook
{
    int radius = 12;
    // A control fill inside a 1-wide border (the desktop's fields), else a sunken fill without one.
    bool outlined = false;
    // The border turns accent blue, 1.5 wide, while the field has the keyboard.
    bool focusRing = true;
};

// The rounded box of a field in the theme in force: its fill, and its outline or, while the field has
// the keyboard, its focus ring. The drop-down fields draw the same box.
void paintRoundedFieldBox(QPainter &painter, const QRectF &rect, const RoundedFieldLook &look, bool focused);

// A single-line field drawn as a rounded box. The box, the text and the hint take the theme in
// force when painted, so a field shown before a change of theme reads right after it; it depends
// on no palette or style sheet of its surroundings.
class RoundedField : public QLineEdit
{
    Q_OBJECT

public:
    explicit RoundedField(RoundedFieldLook look = {}, QWidget *parent = nullptr);

    const RoundedFieldLook &look() const { return m_look; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    RoundedFieldLook m_look;
};
