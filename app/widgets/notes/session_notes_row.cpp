/*
 * Lays out a push button as a row of labels: an icon, a title over a subtitle, and a trailing
 * glyph. The button keeps no text of its own; setTexts() fills the labels and gives the button its
 * accessible name and its height. The colours are set once at construction and again whenever
 * AppColors reports a change.
 */
#include "widgets/notes/session_notes_row.h"

#include "ui/app_colors.h"
#include "ui/fonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QLabel *sessionRowLabel(const QString &key, const QFont &font)
{
    auto *label = new QLabel;
    label->setObjectName(key);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    // Lets presses and hovering through to the button below; otherwise the labels would stand
    // between the pointer and the row.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

} // namespace

// The labels start without a parent; adding them to the button's layout makes the button their
// owner. `onTap` must hold a callable, since an empty std::function throws when the click handler
// calls it.
SessionNotesRow::SessionNotesRow(
    const QString &key, char16_t icon, char16_t trailing, std::function<void()> onTap, QWidget *parent)
    : QPushButton(parent)
    , m_title(sessionRowLabel(key + QStringLiteral("_title"), Fonts::text(15, 700)))
    , m_subtitle(sessionRowLabel(key + QStringLiteral("_subtitle"), Fonts::text(13)))
    , m_trailing(sessionRowLabel(key + QStringLiteral("_trailing"), Fonts::icons(20)))
{
    setObjectName(key);
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; }"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 12, 14, 12);
    row->setSpacing(12);
    auto *lead = sessionRowLabel(key + QStringLiteral("_icon"), Fonts::icons(22));
    lead->setText(QString(QChar(icon)));
    lead->setStyleSheet(QStringLiteral("color: #0066FF;"));
    row->addWidget(lead);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(m_title);
    texts->addWidget(m_subtitle);
    // The stretch of 1 gives the texts the spare width and pushes the trailing glyph to the right
    // edge.
    row->addLayout(texts, 1);
    m_trailing->setText(QString(QChar(trailing)));
    row->addWidget(m_trailing);
    applyColors();
    connect(&AppColors::instance(), &AppColors::changed, this, &SessionNotesRow::applyColors);
    connect(this, &QPushButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
}

void SessionNotesRow::applyColors()
{
    const QString muted = QStringLiteral("color: %1;").arg(AppColors::pick(0xFF94A3B8, 0xFF64748B).name());
    m_title->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::pick(0xFFFFFFFF, 0xFF0F172A).name()));
    m_subtitle->setStyleSheet(muted);
    m_trailing->setStyleSheet(muted);
}

void SessionNotesRow::setTexts(const QString &title, const QString &subtitle)
{
    m_title->setText(title);
    m_subtitle->setText(subtitle);
    setAccessibleName(title + QStringLiteral(", ") + subtitle);
    // A push button takes its size hint from its own text and icon, not from a layout inside it,
    // so the height the labels need is set by hand after each change of text.
    setMinimumHeight(layout()->sizeHint().height());
}

QString SessionNotesRow::title() const
{
    return m_title->text();
}

QString SessionNotesRow::subtitle() const
{
    return m_subtitle->text();
}
