/*
 * Lists the controller's programs, filtered by the search text, with a check box for each mark. A
 * click on a box only reports the program through onToggle. The new state comes back when the
 * controller signals a change and refresh() fetches the list again, and typing in the search field
 * takes the same path. Rows are kept by position and refilled through setApp(), so a row may show
 * a different program after each refresh.
 */
#include "desktop/home/program_picker_dialog.h"

#include "desktop/home/home_block_list.h"
#include "navigation/navigator.h"
#include "state/vorez_controller.h"
#include "ui/fonts.h"
#include "widgets/app_icon.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_button.h"
#include "widgets/desk/desk_heading.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/search_field.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

// One program of the list: icon, name over package name, and the check box of its mark.
class PickerRow final : public QWidget
{
public:
    explicit PickerRow(std::function<void(const AppInfo &)> onToggle)
        : m_icon(new AppIcon({}))
        , m_name(new DeskTextLabel(QString(), Fonts::text(14, 600), &Desk::text))
        , m_package(new DeskTextLabel(QString(), Fonts::text(12), &Desk::mutedText))
        , m_check(new QCheckBox)
    {
        setObjectName(QStringLiteral("program_picker_row"));
        m_check->setObjectName(QStringLiteral("program_picker_check"));
        m_check->setCursor(Qt::PointingHandCursor);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(4, 8, 4, 8);
        row->setSpacing(12);
        row->addWidget(m_icon);
        auto *lines = new QVBoxLayout;
        lines->setSpacing(2);
        lines->addWidget(m_name);
        lines->addWidget(m_package);
        row->addLayout(lines, 1);
        row->addWidget(m_check);
        // Uses clicked, which only a user's action sends, and not toggled: setApp() also sets the
        // box, and that must not report a toggle. The program passed on is the one last set, so
        // its isBlocked is still the mark from before the click.
        connect(m_check, &QCheckBox::clicked, this, [this, onToggle = std::move(onToggle)] {
            if (onToggle)
                onToggle(m_app);
        });
    }

    void setApp(const AppInfo &app)
    {
        m_app = app;
        m_icon->setDescription({app.packageName, app.iconEmoji, appCategoryIcon(app.category), 28, 7});
        m_name->setText(app.name);
        m_package->setText(app.packageName);
        // The click has already flipped the box by itself; this brings it back in line with the
        // stored mark, also when the row now shows another program.
        m_check->setChecked(app.isBlocked);
        m_check->setAccessibleName(app.name);
    }

private:
    AppInfo m_app;
    AppIcon *m_icon;
    DeskTextLabel *m_name;
    DeskTextLabel *m_package;
    QCheckBox *m_check;
};

// The controller is held by reference, so it must outlive the dialog.
ProgramPickerDialog::ProgramPickerDialog(
    VorezController &controller, std::function<void(const AppInfo &)> onToggle, QWidget *parent)
    : DialogSurface(520, parent)
    , m_controller(controller)
    , m_onToggle(std::move(onToggle))
    , m_search(new SearchField(QStringLiteral("Search programs"), SearchField::deskLook()))
    , m_noMatch(new DeskTextLabel(QStringLiteral("No programs match."), Fonts::text(14), &Desk::mutedText))
    , m_rowsLayout(new QVBoxLayout)
    , m_scroll(new QScrollArea)
{
    setObjectName(QStringLiteral("program_picker"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 24, 18);
    column->setSpacing(12);
    column->addWidget(makeDeskHeading(QStringLiteral("Programs to block"), 18));
    auto *intro = new DeskTextLabel(
        QStringLiteral("Programs on this PC. Blocked ones are minimized when they open during a session."),
        Fonts::text(13.5), &Desk::mutedText);
    intro->setWordWrap(true);
    column->addWidget(intro);

    m_search->setObjectName(QStringLiteral("program_picker_search"));
    connect(m_search, &QLineEdit::textChanged, this, &ProgramPickerDialog::refresh);
    column->addWidget(m_search);

    auto *list = new QWidget;
    // The layout is installed before the list goes into the scroll area, which may not show a
    // widget whose layout is added later.
    list->setLayout(m_rowsLayout);
    m_rowsLayout->setContentsMargins(0, 0, 8, 0);
    m_rowsLayout->setSpacing(0);
    // Stays last and takes the spare height, so that a few rows keep to the top and are not spread
    // out.
    m_rowsLayout->addStretch(1);
    m_scroll->setObjectName(QStringLiteral("program_picker_list"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(list);
    // setWidget turns background filling on; the dialog's surface shows through instead.
    list->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(m_scroll, 1);
    m_noMatch->setObjectName(QStringLiteral("program_picker_no_match"));
    m_noMatch->setAlignment(Qt::AlignCenter);
    // Has the same stretch as the scroll area. Only one of the two is shown at a time, so the
    // message fills the room of the list and the Done button stays in place.
    column->addWidget(m_noMatch, 1);

    auto *done = new DeskButton(
        QStringLiteral("Done"), std::nullopt,
        [this] {
            // Outside a navigator there is nothing to close, and the button does nothing.
            if (Navigator *navigator = Navigator::of(this))
                navigator->pop();
        },
        std::nullopt, std::nullopt, 40);
    done->setObjectName(QStringLiteral("program_picker_done"));
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(done);
    column->addLayout(actions);

    connect(&m_controller, &ChangeNotifier::changed, this, &ProgramPickerDialog::refresh);
    refresh();
}

QSize ProgramPickerDialog::sizeHint() const
{
    return {520, 640};
}

QList<AppInfo> ProgramPickerDialog::shownPrograms() const
{
    return m_shown;
}

bool ProgramPickerDialog::noMatchShown() const
{
    // Reads the flag set by refresh(), so the answer holds even before the dialog is on screen.
    return !m_noMatch->isHidden();
}

void ProgramPickerDialog::refresh()
{
    // The filter and the order both come from pickerRows(); the rows below just mirror m_shown,
    // index by index.
    m_shown = HomeBlockList::pickerRows(m_controller.apps(), m_search->text());
    // Surplus rows go from the end: when a search cuts 40 programs to 3, the last 37 rows are
    // dropped and the first 3 are refilled. Deletion is deferred because a row's own click may
    // have led here through the controller's signal.
    while (m_rows.size() > m_shown.size()) {
        PickerRow *gone = m_rows.takeLast();
        gone->hide();
        gone->deleteLater();
    }
    while (m_rows.size() < m_shown.size()) {
        auto *row = new PickerRow(m_onToggle);
        // The live rows fill the first places of the layout, so their count is the index just
        // after them. Appending instead would put the row below the stretch.
        m_rowsLayout->insertWidget(static_cast<int>(m_rows.size()), row);
        m_rows.append(row);
    }
    for (qsizetype i = 0; i < m_shown.size(); ++i)
        m_rows.at(i)->setApp(m_shown.at(i));
    // An empty result shows the message in place of the list, also when the controller has no
    // programs and nothing was typed.
    m_noMatch->setHidden(!m_shown.isEmpty());
    m_scroll->setHidden(m_shown.isEmpty());
}
