/*
 * Runs a file import from the picker to the closing message, and provides the widgets seen along
 * the way. importFilesFlow wraps runImport, which checks that the store is ready, awaits the
 * picker, and hands the files to NotesService together with a callback that opens
 * DuplicateFileDialog for a file already stored. Independently of that coroutine,
 * ImportProgressBanner listens to the service's progress signal, so it reflects an import whoever
 * started it. Widgets may be destroyed while the flow is suspended, so it holds them through
 * QPointer.
 */
#include "widgets/notes/import_files_flow.h"

#include "clock.h"
#include "clock_timer.h"
#include "debug_log.h"
#include "navigation/navigator.h"
#include "services/notes/import_summary.h"
#include "services/notes/notes_service.h"
#include "services/notes/picked_files.h"
#include "services/notes/vault_platform.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/accent.h"
#include "widgets/auth/auth_progress_ring.h"
#include "widgets/desk/desk_button.h"
#include "widgets/notes/notes_feedback.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr char16_t fileCopyGlyph = 0xe173;
constexpr int importSpinnerTurnMs = 900;

QLabel *importLabel(const QString &text, const QFont &font, const QColor &color)
{
    auto *label = new QLabel(text);
    // File names come from outside the app; plain text keeps a name containing markup from being
    // rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// Both pointers are made from the same widget and turn null if it is destroyed during an await.
// The service is held by plain reference, so it must outlive the whole import.
QCoro::Task<void> runImport(
    QPointer<QWidget> context, QPointer<QWidget> host, NotesService &notes, std::optional<QString> folderId)
{
    // The staging folder is dereferenced for the picker below, so a ready status alone is not
    // enough.
    if (notes.status() != NotesStatus::ready || !notes.stagingDir()) {
        NotesFeedback::show(host, QStringLiteral("Notes are still loading. Try again in a moment."));
        co_return;
    }
    // Checked before the picker opens, so the user does not choose files only to be turned away.
    if (notes.importProgress()) {
        NotesFeedback::show(host, QStringLiteral("Files are still being saved. Try again when that finishes."));
        co_return;
    }
    // Calls are started before they are awaited: temporaries inside a co_await are not safe here.
    auto picking = VaultPlatform::instance().pickFiles(*notes.stagingDir());
    const std::optional<PickedFiles> picked = co_await std::move(picking);
    // No value at all ends the flow silently, unlike a result whose files were all rejected, which
    // still gets a message below.
    if (!picked)
        co_return;
    if (picked->files.isEmpty()) {
        if (!picked->rejected.isEmpty())
            NotesFeedback::show(host, importSummary(picked->rejected));
        co_return;
    }
    auto importing = notes.importFiles(picked->files, folderId,
        [context](const VaultFile &stored, const IncomingFile &incoming) -> QCoro::Task<DuplicateChoice> {
            // The window may be gone by the time a duplicate turns up. The answer is then skip, so
            // no second copy is saved without the user's consent. The inner lambda captures
            // nothing, so its coroutine does not depend on a closure that is destroyed right after
            // the call.
            if (!context)
                return []() -> QCoro::Task<DuplicateChoice> { co_return DuplicateChoice::skip; }();
            return DuplicateFileDialog::show(context, stored, incoming.name);
        });
    const ImportResult result = co_await std::move(importing);
    // Files the picker rejected and the outcome of the import are reported together, which is why
    // picked is kept until here.
    NotesFeedback::show(host, importSummary(picked->rejected, result));
}

} // namespace

// Failures become a log line and a message, so a caller needs no handler of its own. The folder id
// is taken by value because the coroutine can outlive the caller's variables.
QCoro::Task<void> importFilesFlow(QWidget *context, NotesService &notes, std::optional<QString> folderId)
{
    const QPointer<QWidget> host(context);
    // A malformed picker reply, or any other failure, ends here: nothing above a slot may throw.
    try {
        auto running = runImport(context, host, notes, std::move(folderId));
        co_await std::move(running);
    } catch (...) {
        // The exception is kept as a pointer because it is used twice: rethrown to get its text
        // for the log, then passed on to choose the user's message.
        const std::exception_ptr error = std::current_exception();
        try {
            std::rethrow_exception(error);
        } catch (const std::exception &failure) {
            debugLog(QStringLiteral("[Notes] import failed: ") + QString::fromStdString(failure.what()));
        } catch (...) {
            debugLog(QStringLiteral("[Notes] import failed"));
        }
        NotesFeedback::show(host, NotesFeedback::messageFor(error));
    }
}

DuplicateFileDialog::DuplicateFileDialog(const VaultFile &stored, const QString &incomingName, QWidget *parent)
    : DialogSurface(400, parent)
{
    setObjectName(QStringLiteral("duplicate_file_dialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(12);
    auto *icon = importLabel(QString(QChar(fileCopyGlyph)), Fonts::icons(28), QColor::fromRgba(Accent::blue));
    column->addWidget(icon);
    auto *title
        = importLabel(QStringLiteral("Already saved"), Fonts::text(18, 800), AppColors::pick(0xFFFFFFFF, 0xFF0F172A));
    title->setObjectName(QStringLiteral("duplicate_title"));
    column->addWidget(title);
    const QString quote = QStringLiteral("\"");
    // A duplicate can carry another name. Incoming "a.pdf" against stored "a.pdf" gets the short
    // wording; against stored "b.pdf" the message names both, so the user can tell which note is
    // meant.
    const QString message = incomingName == stored.displayName
        ? QString(quote + incomingName + quote + QStringLiteral(" is already in your notes. Save another copy?"))
        : QString(quote + incomingName + quote + QStringLiteral(" is the same file as ") + quote + stored.displayName
            + quote + QStringLiteral(", which is already in your notes. Save another copy?"));
    auto *body = importLabel(message, Fonts::text(14), AppColors::pick(0xFF94A3B8, 0xFF64748B));
    body->setObjectName(QStringLiteral("duplicate_message"));
    body->setWordWrap(true);
    column->addWidget(body);
    auto *skip = new DeskButton(
        QStringLiteral("Skip"), std::nullopt,
        [this] {
            // The navigator is looked up at click time, since the dialog is constructed before it
            // is handed to showDialog. The popped value is what show receives as its answer.
            if (Navigator *navigator = Navigator::of(this))
                navigator->pop(DuplicateChoice::skip);
        },
        std::nullopt, std::nullopt, 40);
    skip->setObjectName(QStringLiteral("duplicate_skip"));
    auto *keep = new QPushButton(QStringLiteral("Keep both"));
    keep->setObjectName(QStringLiteral("duplicate_keep_both"));
    keep->setFont(Fonts::text(14, 700));
    keep->setCursor(Qt::PointingHandCursor);
    keep->setStyleSheet(QStringLiteral(
        "QPushButton { background: #0066FF; color: white; border: none; border-radius: 10px; padding: 9px 18px; }"));
    connect(keep, &QPushButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->pop(DuplicateChoice::keepBoth);
    });
    auto *actions = new QHBoxLayout;
    actions->setSpacing(10);
    actions->addStretch(1);
    actions->addWidget(skip);
    actions->addWidget(keep);
    column->addLayout(actions);
}

// Takes its arguments by value: the import callback passes references, and this coroutine needs
// the data after it has suspended.
QCoro::Task<DuplicateChoice> DuplicateFileDialog::show(QWidget *context, VaultFile stored, QString incomingName)
{
    Navigator *navigator = context ? Navigator::of(context) : nullptr;
    if (!navigator)
        co_return DuplicateChoice::skip;
    auto answering = navigator->showDialog<DuplicateChoice>(new DuplicateFileDialog(stored, incomingName));
    const std::optional<DuplicateChoice> answer = co_await std::move(answering);
    // A dialog closed without a button gives no value, which counts as skip.
    co_return answer.value_or(DuplicateChoice::skip);
}

ImportProgressSpinner::ImportProgressSpinner(QWidget *parent)
    : QWidget(parent)
    , m_ticker(new ClockTimer(this))
{
    setObjectName(QStringLiteral("import_progress_spinner"));
    setFixedSize(18, 18);
    m_ticker->setInterval(16);
    connect(m_ticker, &ClockTimer::timeout, this, qOverload<>(&QWidget::update));
}

// Derived from elapsed time and not from a count of ticks, so late or dropped ticks do not slow
// the turn. After 1125 ms the remainder is 225, and 225 * 360 / 900 gives 90 degrees. Multiplying
// before dividing keeps the integer result from collapsing to 0.
int ImportProgressSpinner::angle() const
{
    return int((Clock::monotonicMs() - m_startMs) % importSpinnerTurnMs * 360 / importSpinnerTurnMs);
}

bool ImportProgressSpinner::isTurning() const
{
    return m_ticker->isActive();
}

void ImportProgressSpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    AuthProgressRing::paintRing(painter, QRectF(rect()), 2, QColor::fromRgba(Accent::blue), angle());
}

void ImportProgressSpinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Restarting the clock here makes the arc begin at 0 degrees each time it is shown.
    m_startMs = Clock::monotonicMs();
    m_ticker->start();
}

void ImportProgressSpinner::hideEvent(QHideEvent *event)
{
    m_ticker->stop();
    QWidget::hideEvent(event);
}

ImportProgressBanner::ImportProgressBanner(NotesService &notes, QWidget *parent)
    : QWidget(parent)
    , m_notes(notes)
{
    setObjectName(QStringLiteral("import_progress_banner"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(30, 12, 30, 12);
    column->setSpacing(6);
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    row->addWidget(new ImportProgressSpinner, 0, Qt::AlignVCenter);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    m_title = importLabel({}, Fonts::text(13, 700), AppColors::pick(0xFFFFFFFF, 0xFF0F172A));
    m_title->setObjectName(QStringLiteral("import_progress_title"));
    lines->addWidget(m_title);
    m_name = importLabel({}, Fonts::text(12), AppColors::pick(0xFF94A3B8, 0xFF64748B));
    m_name->setObjectName(QStringLiteral("import_progress_name"));
    lines->addWidget(m_name);
    row->addLayout(lines, 1);
    column->addLayout(row);
    m_bar = new QProgressBar;
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(3);
    // Progress is shown in thousandths, so the bar does not depend on the number of files.
    m_bar->setRange(0, 1000);
    column->addWidget(m_bar);
    connect(&m_notes, &NotesService::importProgressChanged, this, &ImportProgressBanner::refresh);
    // Picks up an import already under way, and hides the banner if there is none. The labels and
    // bar must exist by now.
    refresh();
}

void ImportProgressBanner::refresh()
{
    const std::optional<ImportProgress> progress = m_notes.importProgress();
    // Besides hiding the idle banner, this keeps a total of 0 away from the division below.
    if (!progress || progress->total <= 0) {
        hide();
        return;
    }
    // The index counts from 0: index 0 of 3 reads "1 of 3". The upper bound keeps index 3 of 3
    // from reading "4 of 3".
    const int shown = std::clamp(progress->index + 1, 1, std::max(1, progress->total));
    m_title->setText(progress->total == 1 ? QStringLiteral("Saving file")
                                          : QString(QStringLiteral("Saving files ") + QString::number(shown)
                                              + QStringLiteral(" of ") + QString::number(progress->total)));
    const QString name = progress->name;
    m_name->setVisible(!name.isEmpty());
    // The 90 is the space beside the text: margins of 30 + 30, the 18 wide spinner and a gap of
    // 12. A banner 390 wide leaves 300 for the name; the minimum of 80 covers one that is very
    // narrow or not laid out yet.
    m_name->setText(m_name->fontMetrics().elidedText(name, Qt::ElideRight, std::max(80, width() - 90)));
    // Uses the raw index, so the file in progress does not count as done: index 1 of 3 gives 333.
    m_bar->setValue(int(1000.0 * progress->index / progress->total));
    setAccessibleDescription(m_title->text());
    show();
}

void ImportProgressBanner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppColors::pick(0xFF1E293B, 0xFFE2E8F0), 1));
    painter.setBrush(AppColors::pick(0xFF0F172A, 0xFFFFFFFF));
    // The card sits 16 in from the sides and 4 from top and bottom, with half a pixel more for the
    // outline. The column margins of 30 and 12 therefore leave 14 and 8 of padding inside it.
    painter.drawRoundedRect(QRectF(rect()).adjusted(16.5, 4.5, -16.5, -4.5), 14, 14);
}
