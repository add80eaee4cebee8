/*
 * Lays out the three dialogs of the account actions and saves an edited name. The edit dialog does
 * its own work: it passes the name to the controller and then removes its own route. The confirm
 * dialog only hands its answer back through the navigator and leaves the deletion to the code that
 * opened it. The progress dialog has no logic beyond a spinner on a timer, so it has to be closed
 * from outside.
 */
#include "screens/settings/settings_dialogs.h"

#include "navigation/navigator.h"
#include "state/guarded_task.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "widgets/accent.h"
#include "widgets/auth/auth_text_field.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_primary_button.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/icon_square.h"
#include "widgets/profile_avatar_button/settings_user_avatar.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// These code points lie in Unicode's private use area, so they only mean something in a font that
// assigns icons to them.
constexpr char16_t settingsWarningGlyph = 0xe002;
constexpr char16_t settingsCheckGlyph = 0xe5ca;
constexpr char16_t settingsDeleteGlyph = 0xe872;

// A turning arc in red while the deletion runs.
class DeletingSpinner final : public QWidget
{
public:
    DeletingSpinner()
    {
        setFixedSize(26, 26);
        // Ticks about 60 times a second; the timer belongs to the widget and ends with it.
        startTimer(16);
    }

protected:
    void timerEvent(QTimerEvent *) override
    {
        // Eight degrees a tick make a full turn in 45 ticks, about 0.7 seconds, and the remainder
        // keeps the angle below 360.
        m_angle = (m_angle + 8) % 360;
        update();
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor::fromRgba(0xFFEF4444), 3, Qt::SolidLine, Qt::RoundCap));
        // Qt measures arcs in sixteenths of a degree and counter-clockwise, so the negated start
        // turns the 270 degree arc clockwise. The inset of 2 leaves room for the outer half of the
        // 3 px pen.
        painter.drawArc(QRectF(rect()).adjusted(2, 2, -2, -2), -m_angle * 16, 270 * 16);
    }

private:
    int m_angle = 0;
};

} // namespace

EditProfileDialog::EditProfileDialog(
    VorezController &controller, const AvatarIdentity &identity, const QString &name, QWidget *parent)
    : DialogSurface(420, parent)
    , m_controller(controller)
    , m_field(new AuthTextField({.label = QStringLiteral("Display Name"),
          .hint = QStringLiteral("Enter your name"),
          .keyboard = AuthKeyboard::name}))
{
    setObjectName(QStringLiteral("settings_edit_profile_dialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(16);
    column->addWidget(new DeskTextLabel(QStringLiteral("Edit Profile"), Fonts::text(18, 700), &Desk::text));
    AvatarIdentity shown = identity;
    shown.name = name.isEmpty() ? QStringLiteral("User") : name;
    column->addWidget(new SettingsUserAvatar(shown, 60), 0, Qt::AlignHCenter);
    m_field->setObjectName(QStringLiteral("settings_name_field"));
    m_field->setText(name);
    column->addWidget(m_field);
    auto *saveButton = new DeskPrimaryButton(
        QStringLiteral("Save Changes"), settingsCheckGlyph,
        [this] { guarded(save(), QStringLiteral("[Settings] edit name: ")); }, std::nullopt, 40,
        QColor::fromRgba(0xFF00D2FF));
    saveButton->setObjectName(QStringLiteral("settings_name_save"));
    addActions(column, QStringLiteral("settings_name_cancel"), saveButton);
    // Return and the button both start save(), and its m_saving check keeps the two from running
    // at once.
    connect(m_field->lineEdit(), &QLineEdit::returnPressed, this,
        [this] { guarded(save(), QStringLiteral("[Settings] edit name: ")); });
}

// Waits for the controller to store the trimmed name, then closes the dialog. An error is thrown
// on to guarded() after the flag is cleared, so the user can try again in the same dialog.
QCoro::Task<void> EditProfileDialog::save()
{
    if (m_saving)
        co_return;
    // The dialog can be destroyed while the update runs, so no member may be touched after the
    // wait before this pointer is tested.
    const QPointer<EditProfileDialog> self(this);
    const QString name = m_field->text().trimmed();
    if (!name.isEmpty()) {
        m_saving = true;
        try {
            auto updating = m_controller.updateUserName(name);
            co_await updating;
        } catch (...) {
            if (self)
                m_saving = false;
            throw;
        }
        if (!self)
            co_return;
        m_saving = false;
    }
    // Removes this dialog's own route instead of popping the top one, which could be another route
    // pushed during the wait. Without a route there is nothing to close.
    Navigator *navigator = Navigator::of(this);
    if (Route *route = navigator ? navigator->routeOf(this) : nullptr)
        navigator->removeRoute(route);
}

DeleteAccountConfirmDialog::DeleteAccountConfirmDialog(QWidget *parent)
    : DialogSurface(440, parent)
{
    setObjectName(QStringLiteral("settings_delete_confirm"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 20);
    column->setSpacing(14);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(12);
    auto *warning = new IconSquare(
        settingsWarningGlyph, 40, {.accent = QColor::fromRgba(Accent::red), .iconSize = 24, .radius = 10});
    warning->setObjectName(QStringLiteral("settings_delete_warning"));
    titleRow->addWidget(warning);
    titleRow->addWidget(new DeskTextLabel(QStringLiteral("Delete Account"), Fonts::text(18, 900), &Desk::text), 1);
    column->addLayout(titleRow);
    auto *question = new DeskTextLabel(
        QStringLiteral("Are you sure you want to permanently delete your account?"), Fonts::text(14, 700), &Desk::text);
    question->setWordWrap(true);
    column->addWidget(question);
    auto *detail = new DeskTextLabel(
        QStringLiteral("This permanently deletes your account, vorez sessions history, discipline streak, schedules, "
                       "app blocking rules, profile data, and the notes and files saved in Stellwick on this phone. "
                       "It cannot be undone."),
        Fonts::text(13), &Desk::mutedText);
    detail->setWordWrap(true);
    column->addWidget(detail);
    auto *confirm = new DeskPrimaryButton(
        QStringLiteral("Confirm & Delete"), settingsDeleteGlyph,
        [this] {
            // The true passed here is the answer that confirmDeleteAccount() waits for; it starts
            // the deletion only after that.
            if (Navigator *navigator = Navigator::of(this))
                navigator->pop(true);
        },
        std::nullopt, 40, QColor::fromRgba(0xFFEF4444));
    confirm->setObjectName(QStringLiteral("settings_delete_confirm_button"));
    addActions(column, QStringLiteral("settings_delete_cancel"), confirm);
}

// Offers no button, as the deletion cannot be called off from here; confirmDeleteAccount() removes
// the route when the deletion fails.
DeletingAccountDialog::DeletingAccountDialog(QWidget *parent)
    : DialogSurface(360, parent)
{
    setObjectName(QStringLiteral("settings_deleting_dialog"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(24, 24, 24, 24);
    row->setSpacing(16);
    row->addWidget(new DeletingSpinner);
    row->addWidget(
        new DeskTextLabel(QStringLiteral("Deleting your account & data..."), Fonts::text(14, 600), &Desk::text), 1);
}
