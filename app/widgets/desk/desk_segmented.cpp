/*
 * Builds a row of segments and keeps one index as the choice. A click runs the caller's callback
 * with the segment's index and changes nothing here; the highlight moves when the caller answers
 * with setSelected. An accessibility factory, installed once for the process, supplies the roles
 * of the control and its segments.
 */
#include "desk_segmented.h"

#include "desk.h"
#include "desk_segment.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QHBoxLayout>
#include <QPainter>

namespace {

constexpr int segmentedInset = 3;
// Less the inset of 3 this leaves 7, the corner radius of a segment, so the two curves run
// parallel.
constexpr double segmentedRadius = 10;

// A checkable button would read as a check box: a segment reads as a button that reports whether
// it is the chosen one.
class DeskSegmentAccessible final : public QAccessibleWidget
{
public:
    explicit DeskSegmentAccessible(QAbstractButton *segment)
        : QAccessibleWidget(segment, QAccessible::Button)
    { }

    QAccessible::State state() const override
    {
        // The base state knows nothing of buttons, so the checked and pressed flags are filled in
        // from the segment itself.
        QAccessible::State state = QAccessibleWidget::state();
        const auto *segment = static_cast<const QAbstractButton *>(widget());
        state.checkable = true;
        state.checked = segment->isChecked();
        state.pressed = segment->isDown();
        return state;
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction() && widget()->isEnabled())
            static_cast<QAbstractButton *>(widget())->click();
    }
};

// Qt 6.4 gives a plain widget no way to name its role, so the control announces itself as a
// group, and its segments as buttons, through a factory of its own.
QAccessibleInterface *segmentedAccessible(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    // The names are compared as text with the classes' meta-object names: renaming or namespacing
    // a class without changing these would drop its role silently. Null leaves other classes to
    // other factories.
    if (className == QLatin1String("DeskSegmented"))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Grouping);
    if (className == QLatin1String("DeskSegment"))
        return new DeskSegmentAccessible(static_cast<QAbstractButton *>(object));
    return nullptr;
}

} // namespace

DeskSegmented::DeskSegmented(const QString &groupName, const QStringList &labels, const QStringList &keys,
    std::function<void(int)> onSelect, QWidget *parent)
    : QWidget(parent)
{
    // The static's initialiser runs once, so further controls do not install the factory again.
    static const bool accessibleAsGroup = [] {
        QAccessible::installFactory(segmentedAccessible);
        return true;
    }();
    Q_UNUSED(accessibleAsGroup);
    setAccessibleName(groupName);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(segmentedInset, segmentedInset, segmentedInset, segmentedInset);
    row->setSpacing(2);
    for (qsizetype index = 0; index < labels.size(); ++index) {
        auto *segment = new DeskSegment(labels.at(index));
        // With fewer keys than labels, value returns an empty string instead of failing.
        segment->setObjectName(keys.value(index));
        row->addWidget(segment);
        m_segments.append(segment);
        connect(segment, &QAbstractButton::clicked, this, [onSelect, index] {
            if (onSelect)
                onSelect(int(index));
        });
    }
    // The index starts at -1, so this call passes the equality check and marks the first segment.
    // setChecked does not emit clicked, so onSelect stays silent.
    setSelected(0);
}

void DeskSegmented::setSelected(int index)
{
    if (index == m_selected)
        return;
    m_selected = index;
    // An index outside the list matches no segment and leaves them all unchecked.
    for (qsizetype i = 0; i < m_segments.size(); ++i)
        m_segments.at(i)->setChecked(i == index);
}

void DeskSegmented::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Desk::hairline(), 1));
    painter.setBrush(Desk::sunkenFill());
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), segmentedRadius, segmentedRadius);
}
