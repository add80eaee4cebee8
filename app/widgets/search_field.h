#pragma once

#include "widgets/rounded_field.h"

class GlyphButton;
class IconView;

struct SearchFieldLook
{
    RoundedFieldLook box;
    int height = 46;
    // Between the box's edge and the search icon.
    int inset = 14;
    double iconSize = 20;
    // The clear button's side and its glyph; a side of 0 leaves the button out.
    int clearSize = 32;
    double clearGlyph = 19;
};

// A search box: a search icon at its start and, while it holds text, a clear button ("Clear search")
// at its end that empties it. The clear button follows textChanged, so text changed with the
// field's signals blocked leaves it as it was.
class SearchField final : public RoundedField
{
    Q_OBJECT

public:
    SearchField(const QString &hint, const SearchFieldLook &look, QWidget *parent = nullptr);

    // The desktop's outlined field and the phone's filled one.
    static SearchFieldLook deskLook();
    static SearchFieldLook phoneLook();

    IconView *searchIcon() const { return m_icon; }
    // None when the look has no clear button.
    GlyphButton *clearButton() const { return m_clear; }

Q_SIGNALS:
    // The clear button emptied the field.
    void cleared();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    SearchFieldLook m_look;
    IconView *m_icon;
    GlyphButton *m_clear = nullptr;
};
