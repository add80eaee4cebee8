/*
 * Builds a sheet of colour swatches and hands the picked key to whoever opened it. The static show
 * puts a new sheet on the navigator found from its context and waits; a click on a swatch pops the
 * sheet with that swatch's key, which becomes the result of the wait. The swatches are custom
 * painted buttons, and their checked state marks the colour the note has now.
 */
#include "widgets/notes/note_color_sheet.h"

#include "data/vault_note_colors.h"
#include "navigation/navigator.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/desk/desk.h"
#include "widgets/notes/notes_sheet_frame.h"
#include "widgets/wrap_layout.h"

#include <QAbstractButton>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// One colour: a filled circle with its label; the selected one is ringed and ticked.
class ColorSwatch final : public QAbstractButton
{
public:
    ColorSwatch(const NoteColor &color, bool selected)
        : m_color(color)
    {
        // The object name and the fixed size are set once, as a swatch keeps its colour for life;
        // only the painting depends on the theme.
        setObjectName(QStringLiteral("note-color-") + color.key);
        setCheckable(true);
        setChecked(selected);
        setAccessibleName(color.label);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(60, 64);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // In the 60 pixel width the circle starts at 10 and spans 4 to 44 from the top, which
        // leaves the label its own strip from 48 to 64.
        const QRectF circle((width() - 40) / 2.0, 4, 40, 40);
        QColor border = QColor::fromRgba(m_color.accent);
        border.setAlphaF(0.6);
        painter.setPen(isChecked() ? QPen(QColor::fromRgba(0xFF0066FF), 3) : QPen(border, 1.5));
        painter.setBrush(QColor::fromRgba(AppColors::isDark() ? m_color.dark : m_color.light));
        painter.drawEllipse(circle);
        // The tick comes first, so the icon of the "default" swatch shows only while that swatch
        // isn't the selected one.
        if (isChecked())
            MaterialIcons::paint(painter, circle, MaterialIcons::check, 20, QColor::fromRgba(0xFF0066FF));
        else if (m_color.key == QStringLiteral("default"))
            MaterialIcons::paint(painter, circle, 0xe23a, 18, AppColors::pick(0xFF64748B, 0xFF94A3B8));
        painter.setFont(Fonts::text(11, 600));
        painter.setPen(Desk::mutedText());
        painter.drawText(QRectF(0, 48, width(), 16), Qt::AlignHCenter | Qt::AlignVCenter,
            QFontMetricsF(painter.font()).elidedText(m_color.label, Qt::ElideRight, width()));
    }

private:
    NoteColor m_color;
};

} // namespace

NoteColorSheet::NoteColorSheet(const QString &colorKey, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("note_color_sheet"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 20);
    column->addLayout(NotesSheetFrame::header(
        this, NotesSheetFrame::title(QStringLiteral("Colour")), QStringLiteral("note_color_close")));
    auto *swatches = new QWidget;
    auto *wrap = new WrapLayout(6, 10, swatches);
    // Normalized so that it can be compared with the keys in the list; the raw key might match
    // none of them and leave no swatch ticked.
    const QString selected = NoteColors::normalize(colorKey);
    for (const NoteColor &color : NoteColors::all()) {
        auto *swatch = new ColorSwatch(color, color.key == selected);
        const QString key = color.key;
        // The key is captured by value because the loop is long over when a click comes. Clicking
        // the colour already selected pops its key too, so the caller can receive an unchanged
        // colour.
        connect(swatch, &QAbstractButton::clicked, this, [this, key] {
            if (Navigator *navigator = Navigator::of(this))
                navigator->pop(key);
        });
        wrap->addWidget(swatch);
    }
    column->addWidget(swatches);
    column->addStretch(1);
}

void NoteColorSheet::paintEvent(QPaintEvent *)
{
    NotesSheetFrame::paint(this, Desk::hairline());
}

// The key is taken by value, so the coroutine keeps its own copy while it is suspended. No
// context, or no navigator around it, ends at once with no value and builds no sheet.
QCoro::Task<std::optional<QString>> NoteColorSheet::show(QWidget *context, QString colorKey)
{
    Navigator *navigator = context ? Navigator::of(context) : nullptr;
    if (!navigator)
        co_return std::nullopt;
    auto picking = navigator->showBottomSheet<QString>(new NoteColorSheet(colorKey));
    co_return co_await std::move(picking);
}
