/*
 * Lays a search icon and an optional clear button over a line edit. The constructor reserves room
 * for both through the text margins, and place() positions them by hand, first at construction and
 * then on each resize. Both steps work from the same look, so a change to the sizes in one must be
 * matched in the other.
 */
#include "widgets/search_field.h"

#include "ui/app_colors.h"
#include "ui/material_icons.h"
#include "widgets/desk/desk.h"
#include "widgets/glyph_button.h"
#include "widgets/icon_view.h"

#include <cmath>

namespace {
// Between the search icon and the text, and between the text and the clear button.
constexpr int searchTextGap = 8;
} // namespace

SearchField::SearchField(const QString &hint, const SearchFieldLook &look, QWidget *parent)
    : RoundedField(look.box, parent)
    , m_look(look)
    , m_icon(new IconView(MaterialIcons::search, look.iconSize, Desk::mutedText(), this))
{
    setPlaceholderText(hint);
    setFixedHeight(look.height);
    m_icon->setObjectName(QStringLiteral("search_field_icon"));
    // Clicks on the icon go through to the field beneath it.
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&AppColors::instance(), &AppColors::changed, m_icon, [this] { m_icon->setColor(Desk::mutedText()); });
    int right = look.inset;
    if (look.clearSize > 0) {
        m_clear = new GlyphButton(
            MaterialIcons::close, QStringLiteral("Clear search"),
            [this] {
                // clear() emits textChanged, which hides the button, before cleared goes out, so
                // listeners find the field already empty.
                clear();
                Q_EMIT cleared();
            },
            look.clearSize);
        m_clear->setParent(this);
        m_clear->setObjectName(QStringLiteral("search_field_clear"));
        m_clear->setGlyphSize(look.clearGlyph);
        // A click leaves the keyboard where it was; Escape is the keyboard's way to clear.
        m_clear->setFocusPolicy(Qt::NoFocus);
        m_clear->hide();
        connect(this, &QLineEdit::textChanged, m_clear,
            [this](const QString &text) { m_clear->setVisible(!text.isEmpty()); });
        // The button's margin from the edge equals its margin above and below: for the desktop
        // look (40 - 32) / 2 + 32 = 36 px are taken at the end.
        right = (look.height - look.clearSize) / 2 + look.clearSize;
    }
    const int iconSide = int(std::ceil(look.iconSize));
    // For the desktop look the left margin is 12 + 18 + 8 - 2 = 36 and the right one 36 + 4 - 2 =
    // 38.
    setTextMargins(look.inset + iconSide + searchTextGap - 2, 0, right + searchTextGap / 2 - 2, 0);
    place();
}

SearchFieldLook SearchField::deskLook()
{
    // The values after the box are positional, in the order the struct declares them: height,
    // inset, icon size, clear button side, clear glyph.
    return {{.radius = 10, .outlined = true, .focusRing = true}, 40, 12, 18, 32, 16};
}

SearchFieldLook SearchField::phoneLook()
{
    return {{.radius = 14, .outlined = false, .focusRing = true}, 46, 14, 20, 32, 19};
}

void SearchField::resizeEvent(QResizeEvent *event)
{
    RoundedField::resizeEvent(event);
    place();
}

void SearchField::place()
{
    const int iconSide = int(std::ceil(m_look.iconSize));
    m_icon->setGeometry(m_look.inset, (height() - iconSide) / 2, iconSide, iconSide);
    if (m_clear) {
        const int margin = (height() - m_look.clearSize) / 2;
        // With the desktop look and a width of 300, margin is 4 and the button lands at x = 300 -
        // 4 - 32 = 264.
        m_clear->move(width() - margin - m_look.clearSize, margin);
    }
}
