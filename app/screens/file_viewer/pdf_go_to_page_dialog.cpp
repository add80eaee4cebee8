/*
 * Builds a dialog around one text field and turns what is typed there into a page number. show()
 * finds the navigator from a widget, hands it a new dialog and suspends until an answer arrives.
 * Return in the field and the Go button both lead to submit(), which pops an accepted page through
 * the navigator; a rejected entry leaves the dialog open with a message.
 */
#include "screens/file_viewer/pdf_go_to_page_dialog.h"

#include "navigation/navigator.h"
#include "screens/file_viewer/pdf_icons.h"
#include "ui/fonts.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_heading.h"
#include "widgets/desk/desk_primary_button.h"
#include "widgets/desk/desk_text_label.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
QColor goToPageErrorColor()
{
    return QColor::fromRgba(0xFFEF4444);
}
} // namespace

PdfGoToPageDialog::PdfGoToPageDialog(int current, int count, QWidget *parent)
    : DialogSurface(380, parent)
    , m_count(count)
    , m_input(new QLineEdit)
    , m_error(new DeskTextLabel(QString(), Fonts::text(12.5), &goToPageErrorColor))
{
    setObjectName(QStringLiteral("pdf_go_to_page_dialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(10);
    column->addWidget(makeDeskHeading(QStringLiteral("Go to page"), 18));

    m_input->setObjectName(QStringLiteral("pdf_go_to_page_field"));
    m_input->setFont(Fonts::text(14));
    m_input->setMinimumHeight(38);
    m_input->setPlaceholderText(QStringLiteral("1 to %1").arg(count));
    // The pattern also accepts an empty field, so Return still emits returnPressed there and
    // submit() can answer with the error. It does not limit the range.
    m_input->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), m_input));
    m_input->setInputMethodHints(Qt::ImhDigitsOnly);
    m_input->setText(QString::number(current));
    // With the current page selected, the first digit typed replaces it.
    m_input->selectAll();
    connect(m_input, &QLineEdit::returnPressed, this, &PdfGoToPageDialog::submit);
    column->addWidget(m_input);

    auto *note = new DeskTextLabel(
        count == 1 ? QStringLiteral("This PDF has 1 page") : QStringLiteral("This PDF has %1 pages").arg(count),
        Fonts::text(12.5), &Desk::mutedText);
    note->setObjectName(QStringLiteral("pdf_go_to_page_note"));
    column->addWidget(note);
    m_error->setObjectName(QStringLiteral("pdf_go_to_page_error"));
    m_error->hide();
    column->addWidget(m_error);

    auto *go = new DeskPrimaryButton(
        QStringLiteral("Go"), PdfIcons::arrowForward, [this] { submit(); }, std::nullopt, 40, Desk::primary());
    go->setObjectName(QStringLiteral("pdf_go_to_page_go"));
    addActions(column, QStringLiteral("pdf_go_to_page_cancel"), go);
}

QCoro::Task<std::optional<int>> PdfGoToPageDialog::show(QWidget *context, int current, int count)
{
    // Without a context or a navigator the caller gets no page, as if there were no answer.
    Navigator *navigator = context ? Navigator::of(context) : nullptr;
    if (!navigator)
        co_return std::nullopt;
    auto *dialog = new PdfGoToPageDialog(current, count);
    auto answered = navigator->showDialog<int>(dialog);
    // Must come before the co_await, since whatever follows that runs only once the dialog is
    // answered.
    dialog->field()->setFocus();
    const std::optional<int> page = co_await std::move(answered);
    co_return page;
}

void PdfGoToPageDialog::submit()
{
    bool ok = false;
    const int page = m_input->text().trimmed().toInt(&ok);
    // toInt() clears ok for an empty text and for digits too large for an int. With 12 pages, "0"
    // and "13" convert but fail the range test.
    if (!ok || page < 1 || page > m_count) {
        m_error->setText(QStringLiteral("Enter a page from 1 to %1").arg(m_count));
        m_error->show();
        return;
    }
    if (Navigator *navigator = Navigator::of(this))
        navigator->pop(page);
}
