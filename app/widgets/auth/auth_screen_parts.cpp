/*
 * Builds the small pieces that account screens share as new widgets for the caller to place. The
 * label makers go through authLabel() for font and colour, and the row makers put a new container
 * with zero margins around the widgets they are given or create. The row's layout makes those
 * widgets children of the row, so they are deleted with it.
 */
#include "auth_screen_parts.h"

#include "auth_link_button.h"
#include "auth_style.h"
#include "step_bars.h"
#include "ui/fonts.h"
#include "widgets/icon_view.h"

#include <QHBoxLayout>
#include <QLabel>

QWidget *authHeaderRow(QWidget *backButton, QWidget *right)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(backButton);
    layout->addStretch(1);
    if (right)
        layout->addWidget(right);
    return row;
}

QLabel *authTitle(const QString &text, const QString &key)
{
    QLabel *title = authLabel(text, AuthText::title(), AuthColors::titleColor());
    title->setObjectName(key);
    return title;
}

QLabel *authSubtitle(const QString &lead, const QString &address, const QString &tail)
{
    // Created empty and filled by the same function that later updates use, so both treat the
    // address alike.
    QLabel *label = authLabel(QString(), AuthText::subtitle(), AuthColors::secondary());
    setAuthSubtitle(label, lead, address, tail);
    return label;
}

void setAuthSubtitle(QLabel *label, const QString &lead, const QString &address, const QString &tail)
{
    if (address.isEmpty()) {
        // The label may still be in rich text from an earlier address. Plain text shows lead and
        // tail as they are, so they are not escaped here.
        label->setTextFormat(Qt::PlainText);
        label->setText(lead + tail);
        return;
    }
    // Rich text only for the weight; every piece is escaped.
    label->setTextFormat(Qt::RichText);
    label->setText(lead.toHtmlEscaped() + QStringLiteral("<span style=\"font-weight:600\">") + address.toHtmlEscaped()
        + QStringLiteral("</span>") + tail.toHtmlEscaped());
}

QLabel *authNote(const QString &text, double size)
{
    QLabel *note = authLabel(text, Fonts::text(size), AuthColors::muted());
    note->setAlignment(Qt::AlignHCenter);
    return note;
}

QWidget *authIconNote(char16_t icon, const QString &text)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addStretch(1);
    layout->addWidget(new IconView(icon, 14, AuthColors::muted()));
    QLabel *label = authLabel(text, Fonts::text(12), AuthColors::muted());
    // authLabel() turns wrapping on; without it the label asks for its full one-line width and the
    // two stretches centre the pair.
    label->setWordWrap(false);
    layout->addWidget(label);
    layout->addStretch(1);
    return row;
}

QWidget *authStepIndicator(int current, int total)
{
    auto *indicator = new QWidget;
    auto *layout = new QHBoxLayout(indicator);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    QLabel *label = authLabel(
        QStringLiteral("Step %1 of %2").arg(current).arg(total), Fonts::text(13, 600), AuthColors::secondary());
    label->setWordWrap(false);
    layout->addWidget(label);
    layout->addWidget(new StepBars(current, total, 22));
    return indicator;
}

QWidget *authLinkRow(QLabel *question, AuthLinkButton *link)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addStretch(1);
    // This changes the label passed in: it has to stay on one line beside its link.
    question->setWordWrap(false);
    layout->addWidget(question);
    layout->addWidget(link);
    layout->addStretch(1);
    return row;
}

QWidget *authSentToRow(
    const QString &address, const QString &changeKey, const QString &changeLabel, std::function<void()> onChange)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The subtitle takes all the width the link leaves, and may wrap when the address is long.
    layout->addWidget(authSubtitle(QStringLiteral("We sent a 6-digit code to "), address, QStringLiteral(". ")), 1);
    auto *change = new AuthLinkButton(QStringLiteral("Change"), std::move(onChange), 15, 600);
    change->setObjectName(changeKey);
    change->setAccessibleName(changeLabel);
    // Sits level with the last line of a wrapped subtitle.
    layout->addWidget(change, 0, Qt::AlignBottom);
    return row;
}
