/*
 * Asks for a PDF's password in a dialog and returns the typed text to a coroutine. show hands the
 * dialog to the Navigator and waits; Return in the field and the Open button both call submit,
 * which pops the text as the dialog's result and so lets show go on. Hiding or showing the text
 * goes through setObscured, so that the field, the toggle and m_hidden agree.
 */
#include "screens/file_viewer/pdf_password_dialog.h"

#include "navigation/navigator.h"
#include "screens/file_viewer/pdf_icons.h"
#include "ui/fonts.h"
#include "widgets/auth/auth_text_field.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_heading.h"
#include "widgets/desk/desk_primary_button.h"
#include "widgets/desk/desk_text_label.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QProxyStyle>
#include <QVBoxLayout>

namespace {
// Bullets for hidden characters. A style sheet could ask for them too, but it would also give the
// field the application's palette instead of the theme's, a white field in the dark theme.
class PdfPasswordBulletStyle final : public QProxyStyle
{
public:
    int styleHint(
        StyleHint hint, const QStyleOption *option, const QWidget *widget, QStyleHintReturn *returnData) const override
    {
        // Qt asks for the mask character as an int code point; 0x2022 is the bullet. Other hints
        // go on to the base style.
        if (hint == SH_LineEdit_PasswordCharacter)
            return 0x2022;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// A function, not a constant, because DeskTextLabel is given its colour as one, like
// Desk::mutedText.
QColor passwordRetryColor()
{
    return QColor::fromRgba(0xFFEF4444);
}
} // namespace

PdfPasswordDialog::PdfPasswordDialog(bool retry, QWidget *parent)
    : DialogSurface(400, parent)
    , m_field(new QLineEdit)
    , m_toggle(new AuthObscureToggle)
{
    setObjectName(QStringLiteral("pdf_password_dialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(12);
    column->addWidget(makeDeskHeading(QStringLiteral("Password needed"), 18));
    auto *message = retry ? new DeskTextLabel(
                        QStringLiteral("That password didn't work. Try again."), Fonts::text(14), &passwordRetryColor)
                          : new DeskTextLabel(QStringLiteral("This PDF is protected with a password."), Fonts::text(14),
                              &Desk::mutedText);
    message->setObjectName(QStringLiteral("pdf_password_message"));
    message->setWordWrap(true);
    column->addWidget(message);

    m_field->setObjectName(QStringLiteral("pdf_password_field"));
    // Without a base style the proxy follows the application's; the field does not own its style.
    auto *bullets = new PdfPasswordBulletStyle;
    bullets->setParent(m_field);
    m_field->setStyle(bullets);
    m_field->setFont(Fonts::text(14));
    m_field->setMinimumHeight(38);
    m_field->setPlaceholderText(QStringLiteral("Password"));
    m_field->setInputMethodHints(
        Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    connect(m_field, &QLineEdit::returnPressed, this, &PdfPasswordDialog::submit);
    m_toggle->setObjectName(QStringLiteral("pdf_password_toggle"));
    connect(m_toggle, &AuthObscureToggle::clicked, this, [this] { setObscured(!m_hidden); });
    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    row->addWidget(m_field, 1);
    row->addWidget(m_toggle);
    column->addLayout(row);
    // QLineEdit starts in the Normal echo mode, so without this call the field would show its text
    // while m_hidden already says true.
    setObscured(true);

    auto *open = new DeskPrimaryButton(
        QStringLiteral("Open"), PdfIcons::lockOpen, [this] { submit(); }, std::nullopt, 40, Desk::primary());
    open->setObjectName(QStringLiteral("pdf_password_open"));
    addActions(column, QStringLiteral("pdf_password_cancel"), open);
}

QCoro::Task<std::optional<QString>> PdfPasswordDialog::show(QWidget *context, bool retry)
{
    // With no context or no navigator the caller gets the same empty answer as after a cancel.
    Navigator *navigator = context ? Navigator::of(context) : nullptr;
    if (!navigator)
        co_return std::nullopt;
    auto *dialog = new PdfPasswordDialog(retry);
    auto answered = navigator->showDialog<QString>(dialog, RouteOptions{.dismissible = false});
    // Focus is set after the dialog is handed over and before the wait, so the reader can type at
    // once.
    dialog->field()->setFocus();
    std::optional<QString> password = co_await std::move(answered);
    co_return password;
}

void PdfPasswordDialog::setObscured(bool hidden)
{
    m_hidden = hidden;
    m_field->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal);
    m_toggle->setObscured(hidden);
}

void PdfPasswordDialog::submit()
{
    // An empty field leaves the dialog open, so an answer from here has at least one character.
    // Spaces are not trimmed, as they may belong to the password.
    if (m_field->text().isEmpty())
        return;
    if (Navigator *navigator = Navigator::of(this))
        navigator->pop(m_field->text());
}
