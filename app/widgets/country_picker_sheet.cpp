/*
 * Shows the country table as tappable rows under a search field and returns the tapped country to
 * a waiting coroutine. The static show opens the sheet through the navigator and awaits its
 * result; a tapped row finds the same navigator from its own place in the widget tree and pops
 * with its country. Searching passes the matches to the row list as a test on row indexes, which
 * works because rows and country table share one order.
 */
#include "country_picker_sheet.h"

#include "navigation/navigator.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/themed_color.h"
#include "widgets/filtered_rows.h"
#include "widgets/search_field.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr double cornerRadius = 28;

QColor sheetFill()
{
    return AppColors::pick(0xFF0F172A, 0xFFFFFFFF);
}

QColor textColor()
{
    return AppColors::pick(0xFFFFFFFF, 0xFF0F172A);
}

QColor sheetMutedText()
{
    return AppColors::pick(0xFF94A3B8, 0xFF64748B);
}

// One country: flag, name and dial code; the current country is tinted and bolder.
class CountryRow final : public QAbstractButton
{
public:
    CountryRow(Country country, bool current, QWidget *parent)
        : QAbstractButton(parent)
        , m_country(std::move(country))
        , m_current(current)
    {
        setObjectName(QStringLiteral("country_") + m_country.isoCode);
        // The row paints its own content and sets no button text, so assistive tools need the name
        // given here.
        setAccessibleName(m_country.name + QLatin1Char(' ') + m_country.dialCode);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(this, &QAbstractButton::clicked, this, [this]() {
            // The popped value must be a Country, the type that show() asks the navigator for.
            // Outside a navigator a tap does nothing.
            if (Navigator *navigator = Navigator::of(this))
                navigator->pop(m_country);
        });
    }

    QSize sizeHint() const override { return {240, 52}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 12, 12);
        if (m_current)
            painter.fillPath(shape, QColor(0x63, 0x66, 0xF1, 38)); // 0xFF6366F1 at 15 %
        // Laid over the tint, so pressing the current country still shows.
        if (isDown())
            painter.fillPath(shape, AppColors::overlay(0.08));

        const QRectF room = QRectF(rect()).adjusted(12, 0, -12, 0);
        QFont flagFont(QStringLiteral("Noto Color Emoji"));
        flagFont.setPixelSize(24);
        painter.setFont(flagFont);
        painter.setPen(textColor());
        painter.drawText(QRectF(room.left(), 0, 32, height()), Qt::AlignLeft | Qt::AlignVCenter, m_country.flag());

        // The dial code is measured before the name is placed, because the name gets what the code
        // leaves free.
        const QFont dialFont = Fonts::text(14, 700);
        const double dialWidth = QFontMetricsF(dialFont).horizontalAdvance(m_country.dialCode);
        painter.setFont(dialFont);
        painter.setPen(m_current ? QColor::fromRgba(0xFF818CF8) : sheetMutedText());
        painter.drawText(room, Qt::AlignRight | Qt::AlignVCenter, m_country.dialCode);

        const QFont nameFont = Fonts::text(15, m_current ? 800 : 600);
        // 44 is the flag's 32 plus a gap of 12, and another 12 separates name and dial code. In a
        // row 240 wide the room is 216, so a code 30 wide leaves 130 for the name. The floor of
        // zero covers rows too narrow for that.
        const QRectF nameRoom(room.left() + 44, 0, qMax(0.0, room.width() - 44 - dialWidth - 12), height());
        painter.setFont(nameFont);
        painter.setPen(textColor());
        painter.drawText(nameRoom, Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetricsF(nameFont).elidedText(m_country.name, Qt::ElideRight, nameRoom.width()));
    }

private:
    Country m_country;
    bool m_current;
};

// The drag handle at the top of the sheet.
class DragHandle final : public QWidget
{
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return {44, 4}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::pick(0xFF334155, 0xFFCBD5E1));
        painter.drawRoundedRect(QRectF(rect()), 2, 2);
    }
};

// Plain text format keeps Qt from reading the string as rich text. The colour follows the theme
// through ThemedColor, so the label needs no paint code.
QLabel *plainSheetLabel(const QString &text, const QFont &font)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    ThemedColor::follow(label, QPalette::WindowText, textColor);
    return label;
}
} // namespace

CountryPickerSheet::CountryPickerSheet(Country current, QWidget *parent)
    : QWidget(parent)
    , m_current(std::move(current))
    , m_search(new SearchField(QStringLiteral("Search country or code"),
          {.box = {.radius = 14, .outlined = false, .focusRing = false},
              .height = 46,
              .inset = 14,
              .iconSize = 20,
              .clearSize = 0}))
    , m_rows(new FilteredRows(QStringLiteral("No match")))
{
    setObjectName(QStringLiteral("country_picker_sheet"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 0);
    // No spacing in the column: the gaps come from the margins of the title, the search box and
    // the rows.
    column->setSpacing(0);

    auto *handle = new DragHandle;
    handle->setFixedSize(44, 4);
    column->addWidget(handle, 0, Qt::AlignHCenter);

    auto *title = plainSheetLabel(QStringLiteral("Choose your country"), Fonts::text(18, 900));
    title->setContentsMargins(20, 16, 20, 4);
    column->addWidget(title);

    m_search->setObjectName(QStringLiteral("country_search"));
    m_search->setFont(Fonts::text(15));
    auto *boxMargin = new QVBoxLayout;
    boxMargin->setContentsMargins(20, 8, 20, 8);
    boxMargin->addWidget(m_search);
    column->addLayout(boxMargin);

    // Rows must be added in table order and none left out, as applySearch and shownCountries use a
    // row's index to look up its country. Countries are matched by ISO code to find the current
    // one.
    for (const Country &country : Country::all())
        m_rows->addRow(new CountryRow(country, country.isoCode == m_current.isoCode, nullptr));
    m_rows->setContentsMargins(12, 0, 12, 12);
    ThemedColor::follow(m_rows->emptyLabel(), QPalette::WindowText, sheetMutedText);
    column->addWidget(m_rows, 1);

    connect(m_search, &QLineEdit::textChanged, this, &CountryPickerSheet::applySearch);
    // The sheet's fill is picked while painting, so it needs a repaint when the theme changes.
    connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
}

// A coroutine that stays suspended until the sheet closes. Without a navigator around the context
// it ends at once with no country, the same answer as a dismissal.
QCoro::Task<std::optional<Country>> CountryPickerSheet::show(QWidget *context, Country current)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        co_return std::nullopt;
    auto *sheet = new CountryPickerSheet(std::move(current));
    auto picked = navigator->showBottomSheet<Country>(sheet, {.heightFactor = 0.78});
    // Done once the sheet has been handed to the navigator and before waiting, so the user can
    // type straight away.
    sheet->m_search->setFocus();
    co_return co_await std::move(picked);
}

void CountryPickerSheet::applySearch(const QString &text)
{
    const QList<Country> found = Country::search(text);
    const QList<Country> &all = Country::all();
    // Tests each row's country against the matches. The rows themselves stay in place, which keeps
    // their indexes valid for the next search.
    m_rows->filter([&](qsizetype index) { return found.contains(all.at(index)); });
}

QList<Country> CountryPickerSheet::shownCountries() const
{
    QList<Country> shown;
    for (qsizetype i = 0; i < m_rows->rows().size(); ++i) {
        // isHidden() tells whether the row itself was hidden, whereas isVisible() would also be
        // false while the sheet is not on screen.
        if (!m_rows->rows().at(i)->isHidden())
            shown.append(Country::all().at(i));
    }
    return shown;
}

bool CountryPickerSheet::noMatchShown() const
{
    return m_rows->emptyShown();
}

void CountryPickerSheet::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    QPainterPath shape;
    // Rounds the top corners alone: the shape reaches 28 below the widget, so its lower curves
    // fall outside the clip. On a sheet 500 high it ends at 528 and its lower corners begin at
    // 500.
    shape.addRoundedRect(box.adjusted(0, 0, 0, cornerRadius), cornerRadius, cornerRadius);
    painter.setClipRect(box);
    painter.fillPath(shape, sheetFill());
}
