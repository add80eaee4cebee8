/*
 * Lays out a title, a message and a row of chips, and paints a tinted icon circle above them. The
 * circle is no widget: the layout's top margin reserves its room, and paintEvent() places it from
 * where the title ended up. The constructor fills the block through setContent(), so the first
 * content and later ones take the same path. The chips are rebuilt on each call, while the two
 * labels stay and only get new text.
 */
#include "widgets/notes/notes_empty_state.h"

#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "ui/themed_color.h"
#include "widgets/glyph_icon.h"
#include "widgets/wrap_layout.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int emptyStateCircle = 72;

// The colour is passed as a function, not a fixed value, so that it can be asked for again when
// the theme changes.
QLabel *emptyStateLabel(const QFont &font, std::function<QColor()> color)
{
    auto *label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter);
    label->setFont(font);
    ThemedColor::follow(label, QPalette::WindowText, std::move(color));
    return label;
}

// The colours are written into the style sheet as plain hex values, so a chip keeps the old
// theme's look until this runs on it again.
void styleActionChip(QPushButton *chip)
{
    chip->setStyleSheet(
        QStringLiteral("QPushButton { border: 1px solid %1; background: %2; color: %3; "
                       "border-radius: 17px; padding: 7px 14px; }")
            .arg(AppColors::pick(0xFF1E293B, 0xFFE2E8F0).name(), AppColors::pick(0xFF0F172A, 0xFFFFFFFF).name(),
                AppColors::pick(0xFFFFFFFF, 0xFF0F172A).name()));
}

} // namespace

NotesEmptyState::NotesEmptyState(char16_t icon, const QString &title, const QString &message,
    const QList<NotesEmptyAction> &actions, std::optional<QColor> accent, QWidget *parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_accent(accent.value_or(QColor::fromRgba(0xFF0066FF)))
    , m_title(emptyStateLabel(Fonts::text(17, 800), [] { return AppColors::pick(0xFFFFFFFF, 0xFF0F172A); }))
    , m_message(emptyStateLabel(Fonts::text(13.5), [] { return AppColors::pick(0xFF94A3B8, 0xFF64748B); }))
    , m_actions(new QWidget)
{
    setObjectName(QStringLiteral("notes_empty_state"));
    m_title->setObjectName(QStringLiteral("notes_empty_title"));
    m_message->setObjectName(QStringLiteral("notes_empty_message"));
    auto *column = new QVBoxLayout(this);
    // The top margin is 28 of padding, 72 of circle and a gap of 16, so 116 in all. paintEvent()
    // subtracts the same 72 and 16 from the title's position, so these numbers must change
    // together.
    column->setContentsMargins(24, 28 + emptyStateCircle + 16, 24, 28);
    column->setSpacing(6);
    // Given more room than it needs (the rest of a list), the block stays whole and centred.
    column->addStretch(1);
    column->addWidget(m_title);
    column->addWidget(m_message);
    // The chips' gap is their row's own margin, so no gap is left when there are none.
    auto *chips = new WrapLayout(8, 8, m_actions);
    // The column already puts 6 between the message and this row, so a margin of 14 brings the gap
    // to 20.
    chips->setContentsMargins(0, 20 - column->spacing(), 0, 0);
    chips->setCentred(true);
    column->addWidget(m_actions);
    column->addStretch(1);
    setContent(icon, title, message, actions);
    // Only the chips that exist at that moment are restyled, which is enough because setContent()
    // styles each new one with the current colours.
    connect(&AppColors::instance(), &AppColors::changed, this, [this] {
        for (auto *chip : m_actions->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly))
            styleActionChip(chip);
    });
}

void NotesEmptyState::setContent(
    char16_t icon, const QString &title, const QString &message, const QList<NotesEmptyAction> &actions)
{
    m_icon = icon;
    m_title->setText(title);
    m_message->setText(message);
    // Deleted at once rather than later, so the old chips have left the layout before the new ones
    // are added.
    for (QWidget *chip : m_actions->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        delete chip;
    for (const NotesEmptyAction &action : actions) {
        auto *chip = new QPushButton(action.label, m_actions);
        chip->setObjectName(QStringLiteral("notes_empty_action"));
        chip->setAccessibleName(action.label);
        chip->setFont(Fonts::text(13, 700));
        chip->setIcon(glyphIcon(action.icon, 18, m_accent));
        chip->setIconSize(QSize(18, 18));
        chip->setCursor(Qt::PointingHandCursor);
        styleActionChip(chip);
        // The callback is copied into the connection because the action belongs to the caller's
        // list, which may be gone by the click. An empty one must be skipped, as calling an empty
        // std::function throws.
        connect(chip, &QPushButton::clicked, this, [run = action.onPressed] {
            if (run)
                run();
        });
        m_actions->layout()->addWidget(chip);
    }
    // A hidden row takes no space in the column, so its top margin goes too.
    m_actions->setVisible(!actions.isEmpty());
    // The labels repaint themselves when their text changes, but the icon is drawn by this widget
    // and needs its own repaint.
    update();
}

QString NotesEmptyState::title() const
{
    return m_title->text();
}

QString NotesEmptyState::message() const
{
    return m_message->text();
}

void NotesEmptyState::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Measured from the title, so the circle moves with the text when the stretches centre the
    // block. With the title at y 116 the circle starts at 28.
    const QRectF circle(
        (width() - emptyStateCircle) / 2.0, m_title->y() - 16 - emptyStateCircle, emptyStateCircle, emptyStateCircle);
    QColor wash = m_accent;
    wash.setAlphaF(0.12);
    painter.setPen(Qt::NoPen);
    painter.setBrush(wash);
    painter.drawEllipse(circle);
    MaterialIcons::paint(painter, circle, m_icon, 34, m_accent);
}
