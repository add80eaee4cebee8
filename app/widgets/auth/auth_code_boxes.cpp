/*
 * Shows a typed code as separate boxes while one nearly invisible line edit on top does the actual
 * editing. The field's text and focus, together with the error flag, are the whole state; each
 * change of them goes through restyle, which works out a look for each box and hands the set to
 * the fades. Painting combines the faded colours from there with the current digits and caret from
 * the field.
 */
#include "auth_code_boxes.h"

#include "auth_style.h"
#include "digits_only.h"
#include "games/views/game_kit/cell_look_fades.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>

namespace {
constexpr double boxGap = 10;
constexpr int boxChangeMs = 150;

// The field's style, but with a caret of no width: the boxes draw the one caret the user sees,
// and the field's own blinked on top of it wherever its faint picture was not used.
class CaretlessStyle final : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        // Only the caret's width is changed; other metrics come from the base style.
        return metric == PM_TextCursorWidth ? 0 : QProxyStyle::pixelMetric(metric, option, widget);
    }
};
} // namespace

AuthCodeBoxes::AuthCodeBoxes(const QString &fieldKey, const QString &semanticLabel, QWidget *parent)
    : QWidget(parent)
    , m_field(new QLineEdit(this))
    , m_looks(new CellLookFades(boxChangeMs, this))
{
    setFixedHeight(60);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(semanticLabel);
    m_field->setObjectName(fieldKey);
    m_field->setAccessibleName(semanticLabel);
    m_field->setFrame(false);
    m_field->setInputMethodHints(Qt::ImhDigitsOnly);
    m_field->setProperty("autofillHints", QStringList{QStringLiteral("oneTimeCode")});
    // Kept almost invisible over the boxes so input, paste and autofill still reach it; the
    // boxes show its text and caret. A transparent palette alone still shows the line edit's
    // own caret, so the whole field is drawn at 1 %.
    QPalette palette = m_field->palette();
    for (const QPalette::ColorRole role :
        {QPalette::Base, QPalette::Text, QPalette::Highlight, QPalette::HighlightedText, QPalette::PlaceholderText})
        palette.setColor(role, Qt::transparent);
    m_field->setPalette(palette);
    auto *faint = new QGraphicsOpacityEffect(m_field);
    faint->setOpacity(0.01);
    m_field->setGraphicsEffect(faint);
    // Built from the style's name so that the proxy gets a base style of its own. A proxy takes
    // ownership of a style object passed to it, so passing the application's style would tie that
    // to this field.
    auto *caretless = new CaretlessStyle(QApplication::style()->name());
    // Setting a style on a widget does not transfer ownership, so the field is made its parent to
    // delete it.
    caretless->setParent(m_field);
    m_field->setStyle(caretless);
    // Focus events go to the field, not to this widget, and the active box depends on them.
    m_field->installEventFilter(this);
    keepDigitsOnly(m_field, length);
    connect(m_field, &QLineEdit::textChanged, this, [this]() {
        restyle();
        Q_EMIT changed(code());
    });
    // The looks hold finished colours, so a theme change has to compute them again.
    connect(&AppColors::instance(), &AppColors::changed, this, &AuthCodeBoxes::restyle);
    restyle();
}

QString AuthCodeBoxes::code() const
{
    return m_field->text();
}

void AuthCodeBoxes::clear()
{
    m_field->clear();
}

// Typing and clearing leave the error on; it lasts until the caller passes false.
void AuthCodeBoxes::setHasError(bool hasError)
{
    if (m_hasError == hasError)
        return;
    m_hasError = hasError;
    restyle();
}

// The active box is the next one to fill. With three digits typed, boxes 0 to 2 are filled and box
// 3 is active if the field has focus. With six digits no index matches, so no box is active, nor
// is any while the error is shown.
AuthCodeBoxes::Box AuthCodeBoxes::box(int index) const
{
    const qsizetype typed = code().size();
    return Box{typed > index, !m_hasError && m_field->hasFocus() && index == typed};
}

QColor AuthCodeBoxes::shownOutline(int index) const
{
    return m_looks->shown(index).edge;
}

CellLook AuthCodeBoxes::lookOf(int index) const
{
    // The error look wins over the others and is the same for each box. After it comes the active
    // box, the only one with a glow; the rest differ only in their outline, by whether they hold a
    // digit.
    const Box state = box(index);
    if (m_hasError)
        return {AuthColors::withAlpha(0xFFEF4444, 0.08), AuthColors::errorBorder(), {}, {}};
    if (state.active)
        return {AuthColors::fieldFill(), QColor::fromRgba(AuthColors::primary), {},
            AuthColors::withAlpha(AuthColors::primary, 0.22)};
    return {AuthColors::fieldFill(), state.filled ? AuthColors::fieldBorder() : AuthColors::emptyBorder(), {}, {}};
}

void AuthCodeBoxes::restyle()
{
    QList<CellLook> looks;
    for (int i = 0; i < length; ++i)
        looks.append(lookOf(i));
    m_looks->setLooks(looks);
    // Digits and the caret are not part of a look, so the widget is repainted even when no colour
    // changes.
    update();
}

void AuthCodeBoxes::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The field covers all the boxes, so a click on any of them gives it focus.
    m_field->setGeometry(rect());
}

bool AuthCodeBoxes::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        restyle();
    // The event is only observed: the base result lets the field handle its focus change as usual.
    return QWidget::eventFilter(watched, event);
}

void AuthCodeBoxes::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Six boxes share what the five gaps leave: a width of 338 gives (338 - 50) / 6 = 48, the same
    // numbers as in the size hint.
    const double boxWidth = (width() - boxGap * (length - 1)) / length;
    const QString typed = code();
    painter.setFont(Fonts::text(26, 700));
    for (int i = 0; i < length; ++i) {
        const Box state = box(i);
        const CellLook look = m_looks->shown(i);
        const QRectF cell(i * (boxWidth + boxGap), 0, boxWidth, height());
        QPainterPath shape;
        shape.addRoundedRect(cell.adjusted(1, 1, -1, -1), 14, 14);
        // A look without a glow has an invalid or fully transparent colour here. The glow is
        // painted first and reaches 3 past the cell, within the gap of 10, so it does not touch
        // the next box.
        if (look.glow.isValid() && look.glow.alpha() > 0) {
            QPainterPath glow;
            glow.addRoundedRect(cell.adjusted(-3, -3, 3, 3), 16, 16);
            painter.fillPath(glow, look.glow);
        }
        painter.fillPath(shape, look.fill);
        // The outline's width switches at once; only its colour fades.
        painter.setPen(QPen(look.edge, m_hasError || state.active ? 1.5 : 1));
        painter.drawPath(shape);
        if (state.filled) {
            painter.setPen(AuthColors::titleColor());
            painter.drawText(cell, Qt::AlignCenter, typed.mid(i, 1));
        } else if (state.active) {
            // A caret 2 wide and 26 high in the middle of the box: at a height of 60 it runs from
            // 17 to 43.
            painter.fillRect(QRectF(cell.center().x() - 1, cell.center().y() - 13, 2, 26), AuthColors::link());
        }
    }
}
