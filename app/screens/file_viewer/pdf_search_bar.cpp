/*
 * Lays out a row for searching in a document and turns a searcher's state into a label and enabled
 * arrows. It starts no search itself: typing, Return and the buttons leave as signals, and the
 * owner calls refresh when the results change. The searcher is passed in at each call and not
 * kept, so one that is destroyed leaves no stale pointer here.
 */
#include "screens/file_viewer/pdf_search_bar.h"

#include "screens/file_viewer/pdf_icons.h"
#include "screens/file_viewer/pdf_text_searcher.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "ui/themed_color.h"
#include "widgets/desk/desk.h"
#include "widgets/glyph_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

PdfSearchBar::PdfSearchBar(QWidget *parent)
    : QWidget(parent)
    , m_field(new QLineEdit)
    , m_label(new QLabel)
    , m_previous(new GlyphButton(
          PdfIcons::arrowUpward, QStringLiteral("Previous match"), [this] { Q_EMIT previousRequested(); }))
    , m_next(new GlyphButton(PdfIcons::arrowDownward, QStringLiteral("Next match"), [this] { Q_EMIT nextRequested(); }))
{
    setObjectName(QStringLiteral("pdf_search_bar"));
    setFixedHeight(56);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 8, 0);
    row->setSpacing(4);
    auto *close = new GlyphButton(
        MaterialIcons::close, QStringLiteral("Close search"), [this] { Q_EMIT closeRequested(); }, 44);
    close->setObjectName(QStringLiteral("pdf_close_search"));
    row->addWidget(close);

    m_field->setObjectName(QStringLiteral("pdf_search_field"));
    m_field->setPlaceholderText(QStringLiteral("Search in this PDF"));
    m_field->setFrame(false);
    m_field->setFont(Fonts::text(16));
    // See-through, so the surface filled in paintEvent is the field's background too.
    ThemedColor::fix(m_field, QPalette::Base, Qt::transparent);
    ThemedColor::follow(m_field, QPalette::Text, Desk::text);
    ThemedColor::follow(m_field, QPalette::PlaceholderText, Desk::mutedText);
    connect(m_field, &QLineEdit::textChanged, this, &PdfSearchBar::textChanged);
    connect(m_field, &QLineEdit::returnPressed, this, &PdfSearchBar::submitted);
    row->addWidget(m_field, 1);

    m_label->setObjectName(QStringLiteral("pdf_match_label"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setFont(Fonts::text(13, 700));
    ThemedColor::follow(m_label, QPalette::WindowText, Desk::mutedText);
    row->addWidget(m_label);
    m_previous->setObjectName(QStringLiteral("pdf_previous_match"));
    m_next->setObjectName(QStringLiteral("pdf_next_match"));
    row->addWidget(m_previous);
    row->addWidget(m_next);
    // Starts with an empty label and both arrows disabled, as there is no searcher to follow yet.
    refresh(nullptr);
}

QString PdfSearchBar::matchLabel(const QString &fieldText, const PdfTextSearcher *searcher)
{
    if (fieldText.trimmed().isEmpty() || !searcher)
        return {};
    const qsizetype count = searcher->matches().size();
    // Once a first match is in, the count is shown even while the search still runs.
    if (searcher->isRunning() && count == 0)
        return QStringLiteral("…");
    if (count == 0)
        return QStringLiteral("0");
    // A page that held more than it reports: more were found than can be gone to.
    const QString total = QString::number(count) + (searcher->matchesCut() ? QStringLiteral("+") : QString());
    if (!searcher->currentIndex())
        return total;
    // The index counts from 0 and the label from 1: index 4 of 120 cut matches gives "5/120+".
    return QString::number(*searcher->currentIndex() + 1) + u'/' + total;
}

void PdfSearchBar::refresh(const PdfTextSearcher *searcher)
{
    m_label->setText(matchLabel(m_field->text(), searcher));
    // The arrows need matches, not a current one: with none current, the searcher's next starts at
    // the first match and its previous at the last.
    const bool any = searcher && !searcher->matches().isEmpty();
    m_previous->setEnabled(any);
    m_next->setEnabled(any);
}

void PdfSearchBar::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Desk::surface());
}
