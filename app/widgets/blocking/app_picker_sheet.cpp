/*
 * Shows the candidates as tappable rows under a search field and returns the tapped one through
 * the navigator. The rows are built once; a search only hides or shows them, and the state of the
 * rows is what shownApps() reads back.
 */
#include "widgets/blocking/app_picker_sheet.h"

#include "navigation/navigator.h"
#include "widgets/app_row.h"
#include "widgets/blocking/sheet_parts.h"
#include "widgets/filtered_rows.h"

#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

AppPickerSheet::AppPickerSheet(QList<AppInfo> candidates, QWidget *parent)
    : QWidget(parent)
    , m_candidates(std::move(candidates))
    , m_search(makeSheetSearchField(u"Search apps"_s))
    , m_rows(new FilteredRows(u"No apps found"_s))
{
    setObjectName(u"app_picker_sheet"_s);
    m_search->setObjectName(u"app_picker_search"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 10, 16, 0);
    column->setSpacing(12);
    column->addWidget(makeSheetHandle(), 0, Qt::AlignHCenter);
    column->addWidget(sheetSearchBox(m_search));
    for (const AppInfo &app : std::as_const(m_candidates)) {
        auto *row = new AppRow(app, {.iconSize = 36, .iconRadius = 9});
        row->setObjectName(u"app_picker_row_"_s + app.packageName);
        // The app is captured by value, so the result does not depend on the sheet's list. Popping
        // with it completes the wait in show().
        connect(row, &QAbstractButton::clicked, this, [this, app] {
            if (Navigator *navigator = Navigator::of(this))
                navigator->pop(app);
        });
        m_rows->addRow(row);
    }
    column->addWidget(m_rows, 1);
    connect(m_search, &QLineEdit::textChanged, this, &AppPickerSheet::applySearch);
    applySearch(QString());
}

// An empty result stands both for a dismissed sheet and for a context without a navigator, so
// callers can't tell the two apart.
QCoro::Task<std::optional<AppInfo>> AppPickerSheet::show(QWidget *context, QList<AppInfo> candidates)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator)
        co_return std::nullopt;
    auto *sheet = new AppPickerSheet(std::move(candidates));
    auto picked = navigator->showBottomSheet<AppInfo>(sheet, {.heightFactor = 0.75, .maxHeightFactor = 0.95});
    co_return co_await std::move(picked);
}

void AppPickerSheet::applySearch(const QString &text)
{
    // Names only, trimmed and without case; the caller's order stays.
    const QString needle = text.trimmed().toLower();
    // Rows were added in candidate order, so a row's index is also its index in m_candidates. An
    // empty search accepts every row.
    m_rows->filter(
        [&](qsizetype index) { return needle.isEmpty() || m_candidates.at(index).name.toLower().contains(needle); });
}

QList<AppInfo> AppPickerSheet::shownApps() const
{
    QList<AppInfo> shown;
    for (QWidget *row : m_rows->rows()) {
        // isHidden() tells whether the row itself was hidden, so the answer also holds before the
        // sheet is on screen. The cast relies on the constructor adding nothing but AppRow
        // objects.
        if (!row->isHidden())
            shown.append(static_cast<AppRow *>(row)->app());
    }
    return shown;
}

bool AppPickerSheet::noAppsShown() const
{
    return m_rows->emptyShown();
}

void AppPickerSheet::paintEvent(QPaintEvent *)
{
    paintSheetSurface(this, 24);
}
