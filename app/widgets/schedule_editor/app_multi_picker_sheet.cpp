/*
 * Lets the user tick apps in a searchable bottom sheet and gives back their package names. pick()
 * opens the sheet and waits for its result; a tick travels from a row's check box to setChosen(),
 * which edits m_selection, and Done pops the sheet with that list. Each change of the search text
 * makes refresh() build the rows anew from m_apps and m_selection, so a choice must be stored in
 * m_selection to outlive its row.
 */
#include "widgets/schedule_editor/app_multi_picker_sheet.h"

#include "navigation/navigator.h"
#include "ui/fonts.h"
#include "widgets/app_icon.h"
#include "widgets/blocking/sheet_parts.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_button.h"
#include "widgets/search_field.h"

#include <algorithm>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A row: icon, name, category line and the check box at the end. A click anywhere on the row
// ticks or unticks it.
class PickerAppRow final : public QWidget
{
public:
    PickerAppRow(const AppInfo &app, bool chosen, std::function<void(bool)> onToggle)
        : m_check(new QCheckBox)
    {
        setObjectName(u"app_picker_row_"_s + app.packageName);
        setCursor(Qt::PointingHandCursor);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(4, 6, 4, 6);
        row->setSpacing(12);
        row->addWidget(new AppIcon({.package = app.packageName,
            .emoji = app.iconEmoji,
            .fallbackIcon = appCategoryIcon(app.category),
            .size = 32}));
        auto *lines = new QVBoxLayout;
        lines->setSpacing(2);
        auto *name = new QLabel(app.name);
        // Plain text keeps a name that contains markup from being rendered as rich text.
        name->setTextFormat(Qt::PlainText);
        name->setFont(Fonts::text(14, 600));
        auto *subtitle = new QLabel(app.category + (app.isBlocked ? u" \u2022 on your list"_s : QString()));
        subtitle->setObjectName(u"app_picker_row_subtitle"_s);
        subtitle->setTextFormat(Qt::PlainText);
        subtitle->setFont(Fonts::text(12));
        lines->addWidget(name);
        lines->addWidget(subtitle);
        row->addLayout(lines, 1);
        m_check->setObjectName(u"app_picker_check"_s);
        m_check->setAccessibleName(app.name);
        // The starting state is set before the signal is connected, so it does not reach onToggle
        // as if the user had clicked.
        m_check->setChecked(chosen);
        row->addWidget(m_check);
        QObject::connect(m_check, &QCheckBox::toggled, this, std::move(onToggle));
    }

protected:
    // Presses on the row's own area (its labels take none) toggle the box, as the box itself does.
    void mousePressEvent(QMouseEvent *event) override
    {
        // Accepting the press makes this row receive the matching release; a refused press would
        // pass to the parent widget.
        if (event->button() == Qt::LeftButton)
            event->accept();
        else
            QWidget::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Letting go outside the row cancels the click, as on a button. click() emits toggled, so
        // a click on the row and one on the box take the same path to onToggle.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_check->click();
        event->accept();
    }

private:
    QCheckBox *m_check;
};

} // namespace

AppMultiPickerSheet::AppMultiPickerSheet(QList<AppInfo> apps, QStringList selected, QWidget *parent)
    : QWidget(parent)
    , m_apps(std::move(apps))
    , m_selection(std::move(selected))
    , m_count(new QLabel)
    , m_search(new SearchField(u"Search apps\u2026"_s, SearchField::deskLook()))
    , m_list(new QVBoxLayout)
{
    setObjectName(u"app_multi_picker"_s);
    // A name listed twice would be counted twice in the "selected" text. The first of each is
    // kept, so the order stands.
    m_selection.removeDuplicates();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 10, 20, 16);
    column->setSpacing(12);
    column->addWidget(makeSheetHandle(), 0, Qt::AlignHCenter);
    auto *header = new QHBoxLayout;
    m_count->setObjectName(u"app_picker_count"_s);
    m_count->setFont(Fonts::text(16, 700));
    header->addWidget(m_count, 1);
    auto *done = new DeskButton(
        u"Done"_s, std::nullopt,
        [this] {
            // The whole selection is returned, including apps the search text hides at the moment.
            if (Navigator *navigator = Navigator::of(this))
                navigator->pop(m_selection);
        },
        std::nullopt, std::nullopt, 36);
    done->setObjectName(u"app_picker_done"_s);
    header->addWidget(done);
    column->addLayout(header);
    m_search->setObjectName(u"app_picker_search"_s);
    column->addWidget(m_search);
    auto *body = new QWidget;
    // The layout goes in before setWidget(), as QScrollArea requires, and makes body the parent of
    // the rows added later.
    body->setLayout(m_list);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(0);
    // This stretch must stay the last item: it holds a short list at the top, and refresh()
    // inserts its rows just before it.
    m_list->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(body);
    // The sheet's own surface shows through the list, so nothing of the editor beneath does.
    scroll->viewport()->setAutoFillBackground(false);
    // setWidget() switches this property on, so it has to be cleared after that call.
    body->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    connect(m_search, &QLineEdit::textChanged, this, &AppMultiPickerSheet::refresh);
    refresh();
}

// Takes both lists by value, so the coroutine owns them and does not depend on the caller's
// copies. A null context or one without a navigator gives nullopt, the same answer as a dismissed
// sheet.
QCoro::Task<std::optional<QStringList>> AppMultiPickerSheet::pick(
    QWidget *context, QList<AppInfo> apps, QStringList selected)
{
    Navigator *navigator = context ? Navigator::of(context) : nullptr;
    if (!navigator)
        co_return std::nullopt;
    auto picking = navigator->showBottomSheet<QStringList>(
        new AppMultiPickerSheet(std::move(apps), std::move(selected)), {.heightFactor = 0.75, .maxHeightFactor = 1.0});
    // The coroutine is suspended here while the sheet is open; context is not used after this
    // point.
    const std::optional<QStringList> chosen = co_await std::move(picking);
    co_return chosen;
}

void AppMultiPickerSheet::paintEvent(QPaintEvent *)
{
    paintSheetSurface(this, 24);
}

QList<AppInfo> AppMultiPickerSheet::visibleApps(QList<AppInfo> apps, const QString &search)
{
    // Names that differ only in case compare equal, and the stable sort leaves them in the order
    // they came in.
    std::stable_sort(apps.begin(), apps.end(), [](const AppInfo &a, const AppInfo &b) {
        if (a.isBlocked != b.isBlocked)
            return a.isBlocked;
        return a.name.toLower() < b.name.toLower();
    });
    const QString needle = search.toLower();
    // Every name contains the empty string, so an empty search keeps all apps; "MA" keeps both
    // "Mail" and "Gmail".
    apps.removeIf([&](const AppInfo &app) { return !app.name.toLower().contains(needle); });
    return apps;
}

// Gives the boxes of the rows now shown, in list order. The next refresh() schedules those rows
// for deletion, so the pointers should not be kept across a search.
QList<QCheckBox *> AppMultiPickerSheet::rows() const
{
    QList<QCheckBox *> boxes;
    for (QWidget *row : m_rows)
        boxes.append(row->findChild<QCheckBox *>());
    return boxes;
}

void AppMultiPickerSheet::setChosen(const QString &package, bool chosen)
{
    // An app ticked again goes to the end: from a, b, c, unticking and ticking a gives b, c, a.
    // The check for an existing entry keeps each name single.
    if (chosen && !m_selection.contains(package))
        m_selection.append(package);
    else if (!chosen)
        m_selection.removeAll(package);
    m_count->setText(QString::number(m_selection.size()) + u" selected"_s);
}

// The rows follow the search text; choices hidden by it stay in the selection.
void AppMultiPickerSheet::refresh()
{
    // deleteLater() leaves the old rows in the layout until control returns to the event loop;
    // m_rows is emptied at once, so rows() never reports them.
    for (QWidget *row : m_rows)
        row->deleteLater();
    m_rows.clear();
    for (const AppInfo &app : visibleApps(m_apps, m_search->text())) {
        // The lambda outlives this loop and its temporary list, so it holds its own copy of the
        // name.
        const QString package = app.packageName;
        auto *row = new PickerAppRow(
            app, m_selection.contains(package), [this, package](bool chosen) { setChosen(package, chosen); });
        // The last index belongs to the stretch, so each new row lands after the earlier ones and
        // above it.
        m_list->insertWidget(m_list->count() - 1, row);
        m_rows.append(row);
    }
    // Building rows does not call setChosen(), so the first count is written here.
    m_count->setText(QString::number(m_selection.size()) + u" selected"_s);
}
