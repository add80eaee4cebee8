#include "auth_screen_parts.h"

#include "auth_style.h"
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
    QLabel *label = authLabel(QString(), AuthText::subtitle(), AuthColors::secondary());
    setAuthSubtitle(label, lead, address, tail);
    return label;
}

void setAuthSubtitle(QLabel *label, const QString &lead, const QString &address, const QString &tail)
{
    if (address.isEmpty()) {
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
    label->setWordWrap(false);
    layout->addWidget(label);
    layout->addStretch(1);
    return row;
}
