/*
 * Builds one row of the folder picker, paints its hover, press and focus wash, and describes it to
 * assistive tools. The constructor turns the Look into child widgets once; paintEvent draws only
 * the background beneath them. Whether the row is current is fixed at construction, and both the
 * check mark and the accessible state come from that one value.
 */
#include "widgets/notes/folder_picker_row.h"

#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "widgets/clamped_text.h"
#include "widgets/desk/desk.h"
#include "widgets/icon_view.h"
#include "widgets/notes/accent_icon_box.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QPainter>

namespace {

constexpr char16_t rowIndentGlyph = 0xe5da; // subdirectory_arrow_right
constexpr char16_t rowCheckGlyph = 0xe5ca;
constexpr double rowRadius = 14;

// A row reads as a button that says whether it is where the items are now.
class FolderPickerRowAccessible final : public QAccessibleWidget
{
public:
    explicit FolderPickerRowAccessible(FolderPickerRow *row)
        : QAccessibleWidget(row, QAccessible::Button)
    { }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        const auto *row = static_cast<const FolderPickerRow *>(widget());
        state.selectable = true;
        state.selected = row->isCurrent();
        state.pressed = row->isDown();
        return state;
    }

    QStringList actionNames() const override { return {pressAction()}; }

    // Goes through click(), so an assistive tool sets off the same clicked signal as a tap; a
    // disabled row ignores it.
    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction() && widget()->isEnabled())
            static_cast<FolderPickerRow *>(widget())->click();
    }
};

// Qt offers objects of other classes here too, and null leaves those to other factories. The cast
// relies on the name matching, so renaming the class means changing this string.
QAccessibleInterface *folderPickerRowAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("FolderPickerRow") && object && object->isWidgetType())
        return new FolderPickerRowAccessible(static_cast<FolderPickerRow *>(object));
    return nullptr;
}

} // namespace

FolderPickerRow::FolderPickerRow(const QString &key, const QString &label, Look look, QWidget *parent)
    : QAbstractButton(parent)
    , m_label(label)
    , m_current(look.current)
{
    // A function-local static, so the factory is installed once, when the first row is built.
    static const bool accessibleAsSelectable = [] {
        QAccessible::installFactory(folderPickerRowAccessible);
        return true;
    }();
    Q_UNUSED(accessibleAsSelectable);
    setObjectName(key);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint the row when the pointer enters or leaves; paintEvent relies on that for
    // its hover wash.
    setAttribute(Qt::WA_Hover);
    // The name may wrap to a second line in a narrow row, so the height has to follow the width.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(look.indent ? 40 : 8, 8, 8, 8);
    row->setSpacing(0);
    if (look.indent) {
        auto *arrow = new IconView(rowIndentGlyph, 18, Desk::mutedText());
        arrow->setObjectName(QStringLiteral("folder_picker_row_indent"));
        // IconView is given a plain colour, so a theme change must set it again. With the arrow as
        // context, the connection ends with it.
        connect(&AppColors::instance(), &AppColors::changed, arrow, [arrow] { arrow->setColor(Desk::mutedText()); });
        row->addWidget(arrow);
        row->addSpacing(6);
    }
    // The accent is moved out of look here, so nothing below may use it.
    auto *box = new AccentIconBox(look.icon, std::move(look.accent));
    box->setObjectName(QStringLiteral("folder_picker_row_box"));
    row->addWidget(box);
    row->addSpacing(12);
    auto *name = new ClampedText(label, 2, Fonts::text(15, 700), &Desk::text);
    name->setObjectName(QStringLiteral("folder_picker_row_label"));
    row->addWidget(name, 1, Qt::AlignVCenter);
    if (m_current) {
        row->addSpacing(8);
        auto *check = new IconView(rowCheckGlyph, 20, QColor::fromRgba(0xFF0066FF));
        check->setObjectName(QStringLiteral("folder_picker_row_check"));
        row->addWidget(check);
    }
}

void FolderPickerRow::paintEvent(QPaintEvent *)
{
    // Focus shows only when it came from the keyboard, not on the row the sheet focuses at opening.
    const bool keyboardFocus = hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange);
    if (!isDown() && !underMouse() && !keyboardFocus)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::overlay(isDown() ? 0.10 : 0.05));
    painter.drawRoundedRect(QRectF(rect()), rowRadius, rowRadius);
}
