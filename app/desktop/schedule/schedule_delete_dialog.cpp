/*
 * Asks whether to delete a schedule and returns the answer to the awaiting coroutine; the deleting
 * itself is left to the caller. The confirm button pops the dialog with true, which ends the
 * co_await in confirmScheduleDelete, and a dialog that closes without a value counts as a refusal.
 */
#include "desktop/schedule/schedule_delete_dialog.h"

#include "desktop/schedule/schedule_glyphs.h"
#include "navigation/navigator.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_primary_button.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/dialog_surface.h"

#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

class ScheduleDeleteDialog final : public DialogSurface
{
public:
    explicit ScheduleDeleteDialog(const QString &storedName)
        : DialogSurface(440)
    {
        setObjectName(u"schedule_delete_dialog"_s);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(24, 24, 24, 20);
        column->setSpacing(16);
        column->addWidget(new DeskTextLabel(u"Delete schedule?"_s, Fonts::text(19, 700), &Desk::text));
        auto *body = new DeskTextLabel(
            u"\""_s + storedName + u"\" will no longer start on its own. A session already running is not affected."_s,
            Fonts::text(14), &Desk::mutedText);
        body->setObjectName(u"schedule_delete_body"_s);
        body->setWordWrap(true);
        column->addWidget(body);
        auto *remove = new DeskPrimaryButton(
            u"Delete"_s, ScheduleGlyphs::remove,
            [this] {
                // Looked up at the moment of the press, starting from the dialog itself; with no
                // navigator around it the press does nothing.
                if (Navigator *navigator = Navigator::of(this))
                    navigator->pop(true);
            },
            std::nullopt, 40, AppColors::pick(0xFFF87171, 0xFFB91C1C));
        remove->setObjectName(u"schedule_delete_confirm"_s);
        addActions(column, u"schedule_delete_cancel"_s, remove);
    }
};

} // namespace

// Neither context nor the navigator is touched after the co_await, so this coroutine does not need
// them to outlive the open dialog.
QCoro::Task<bool> confirmScheduleDelete(QWidget *context, QString storedName)
{
    Navigator *navigator = context ? Navigator::of(context) : nullptr;
    // Without a context or a navigator nobody can be asked, and the answer is no.
    if (!navigator)
        co_return false;
    auto asking = navigator->showDialog<bool>(new ScheduleDeleteDialog(storedName));
    const std::optional<bool> answer = co_await std::move(asking);
    co_return answer.value_or(false);
}
