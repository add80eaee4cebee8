/*
 * Puts a label row above a framed line edit and turns typing into the changed and submitted
 * signals. The options given at construction stay in m_options; setObscure() edits them and runs
 * applyInputHints() again, which derives keyboard hints, echo mode and style sheet from them in
 * one place. An event filter on the edit passes its focus to the frame, which paints the border.
 * AuthObscureToggle is a separate button that shows the state it is given through setObscured()
 * and holds no link to a field.
 */
#include "auth_text_field.h"

#include "auth_style.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

// The outlined, filled box around the line edit; blue while the edit has the keyboard.
class AuthTextField::Frame final : public QWidget
{
public:
    explicit Frame(QWidget *parent)
        : QWidget(parent)
    { }
    // Set from AuthTextField::eventFilter(); a change needs an update() to be seen.
    bool focused = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The inset of half the width keeps either border whole inside the widget, and its outer
        // edge stays put when focus thickens it.
        const double width = focused ? 1.5 : 1;
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2), 14, 14);
        painter.fillPath(shape, AuthColors::fieldFill());
        painter.setPen(QPen(focused ? QColor::fromRgba(AuthColors::primary) : AuthColors::fieldBorder(), width));
        painter.drawPath(shape);
    }
};

AuthTextField::AuthTextField(AuthTextFieldOptions options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_labelRow(new QHBoxLayout)
    , m_labelGap(new QWidget)
    , m_frame(new Frame(this))
    , m_edit(new QLineEdit(m_frame))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_labelRow->setContentsMargins(0, 0, 0, 0);
    m_labelRow->addWidget(authLabel(m_options.label, AuthText::label(), AuthColors::label()), 1);
    column->addLayout(m_labelRow);
    // A widget rather than a layout spacing, so that setTrailing() can shrink it later.
    m_labelGap->setFixedHeight(8);
    column->addWidget(m_labelGap);
    column->addWidget(m_frame);

    auto *inner = new QHBoxLayout(m_frame);
    inner->setContentsMargins(16, 4, 6, 4);
    inner->addWidget(m_edit, 1);
    m_frame->setMinimumHeight(54);
    m_edit->setFrame(false);
    m_edit->setFont(Fonts::text(m_options.fontSize, 500));
    m_edit->setPlaceholderText(m_options.hint);
    m_edit->setAccessibleName(m_options.label);
    m_edit->setProperty("autofillHints", m_options.autofillHints);
    QPalette palette = m_edit->palette();
    // Lets the fill painted by the frame show through the edit.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, AuthColors::titleColor());
    palette.setColor(QPalette::PlaceholderText, AuthColors::hint());
    m_edit->setPalette(palette);
    m_edit->installEventFilter(this);
    applyInputHints();
    // textEdited fires for the user's input only, so setText() does not emit changed.
    connect(m_edit, &QLineEdit::textEdited, this, &AuthTextField::changed);
    connect(m_edit, &QLineEdit::returnPressed, this, [this]() { Q_EMIT submitted(m_edit->text()); });
}

QString AuthTextField::text() const
{
    return m_edit->text();
}

void AuthTextField::setText(const QString &text)
{
    m_edit->setText(text);
}

void AuthTextField::setTrailing(QWidget *trailing)
{
    // Each call adds another widget to the row; nothing is replaced.
    m_labelRow->addWidget(trailing, 0, Qt::AlignRight | Qt::AlignVCenter);
    m_labelGap->setFixedHeight(2);
}

void AuthTextField::setSuffix(QAbstractButton *suffix)
{
    // Lands to the right of the edit, which has the stretch and gives up the width.
    m_frame->layout()->addWidget(suffix);
}

void AuthTextField::setObscure(bool obscure)
{
    m_options.obscure = obscure;
    applyInputHints();
}

void AuthTextField::setHint(const QString &hint)
{
    m_options.hint = hint;
    m_edit->setPlaceholderText(hint);
}

bool AuthTextField::autocorrect() const
{
    // Off for hidden text and for email; suggestions() below stays on for email.
    return !m_options.obscure && m_options.keyboard != AuthKeyboard::email;
}

bool AuthTextField::suggestions() const
{
    return !m_options.obscure;
}

void AuthTextField::applyInputHints()
{
    // Built from nothing each time, so hints of the obscured state do not linger after the text is
    // revealed.
    Qt::InputMethodHints hints;
    switch (m_options.keyboard) {
    case AuthKeyboard::email:
        hints |= Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase;
        break;
    case AuthKeyboard::phone:
        hints |= Qt::ImhDialableCharactersOnly;
        break;
    case AuthKeyboard::number:
        hints |= Qt::ImhDigitsOnly;
        break;
    case AuthKeyboard::name:
    case AuthKeyboard::text:
        break;
    }
    if (m_options.obscure)
        hints |= Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase;
    m_edit->setInputMethodHints(hints);
    m_edit->setEchoMode(m_options.obscure ? QLineEdit::Password : QLineEdit::Normal);
    // An empty sheet takes the rule away again once the text is shown.
    m_edit->setStyleSheet(m_options.obscure
            ? QStringLiteral("QLineEdit { lineedit-password-character: 8226; background: transparent; }")
            : QString());
}

bool AuthTextField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        m_frame->focused = event->type() == QEvent::FocusIn;
        m_frame->update();
    }
    // The base returns false here, so the edit still handles its focus event.
    return QWidget::eventFilter(watched, event);
}

AuthObscureToggle::AuthObscureToggle(QWidget *parent)
    : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // A tap leaves the focus, and with it the keyboard, in the field.
    setFocusPolicy(Qt::NoFocus);
    setObscured(true);
}

void AuthObscureToggle::setObscured(bool obscured)
{
    m_obscured = obscured;
    // Names what a press would do, not the present state.
    const QString tip = obscured ? QStringLiteral("Show password") : QStringLiteral("Hide password");
    setToolTip(tip);
    setAccessibleName(tip);
    update();
}

void AuthObscureToggle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    MaterialIcons::paint(
        painter, QRectF(rect()), m_obscured ? AuthIcons::visibility : AuthIcons::visibilityOff, 22, AuthColors::hint());
}
