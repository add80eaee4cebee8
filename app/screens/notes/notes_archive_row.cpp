/*
 * Lays out one archived note as a card with an unarchive and a trash button beside it. It changes
 * no note itself: a tap on the card and the two clicks are passed on as the row's own signals, and
 * the owner acts on them. The owner fills the card through setNote.
 */
#include "screens/notes/notes_archive_row.h"

#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/themed_color.h"
#include "widgets/notes/note_card.h"
#include "widgets/notes/notes_card_metrics.h"

#include <cmath>
#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The colour is given as a function, not a value, so that it can be picked again when the theme
// changes.
QToolButton *archiveRowButton(char16_t icon, const QString &tip, const QString &key, QRgb dark, QRgb light)
{
    auto *button = new QToolButton;
    button->setObjectName(key);
    button->setText(QString(QChar(icon)));
    button->setFont(Fonts::icons(22));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    ThemedColor::follow(button, QPalette::ButtonText, [dark, light] { return AppColors::pick(dark, light); });
    return button;
}

} // namespace

NotesArchiveRow::NotesArchiveRow(QWidget *parent)
    : QWidget(parent)
    , m_card(new NoteCard(true))
{
    // Rounded up so that a fractional height never cuts the card: 96.2 would give a card of 97 and
    // a row of 107. The extra 10 must match the bottom margin below, which forms the gap to the
    // next row.
    const int cardHeight = int(std::ceil(NotesCardMetrics::listExtent(1.0)));
    setFixedHeight(cardHeight + 10);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 10);
    row->setSpacing(6);
    m_card->setFixedHeight(cardHeight);
    row->addWidget(m_card, 1);
    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(0);
    QToolButton *unarchive = archiveRowButton(
        0xe169, QStringLiteral("Unarchive"), QStringLiteral("archive_unarchive"), 0xFF0066FF, 0xFF0066FF);
    QToolButton *trash = archiveRowButton(
        0xe872, QStringLiteral("Move to Trash"), QStringLiteral("archive_trash"), 0xFF94A3B8, 0xFF64748B);
    buttons->addWidget(unarchive);
    buttons->addWidget(trash);
    buttons->addStretch();
    row->addLayout(buttons);
    connect(m_card, &NoteCard::tapped, this, &NotesArchiveRow::openRequested);
    connect(unarchive, &QToolButton::clicked, this, &NotesArchiveRow::unarchiveRequested);
    connect(trash, &QToolButton::clicked, this, &NotesArchiveRow::trashRequested);
}

void NotesArchiveRow::setNote(const Note &note, const std::optional<QString> &folderName)
{
    m_card->setNote(note, folderName);
}
