/*
 * Builds the warning as a column of title, body and a row with two buttons, and answers through
 * the navigator that holds it: each button pops the dialog with its own bool. Both texts come from
 * static functions fed with the same ready-made names text, and the single flag switches the body
 * and the second button between singular and plural. The card behind the labels is painted here,
 * in the desk colours.
 */
#include "widgets/allow_apps/allow_warning_dialog.h"

#include "navigation/navigator.h"
#include "ui/fonts.h"
#include "widgets/accent.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Returns a button without a parent; it gets its owner once the row of actions joins the dialog's
// layout. The filled look marks the choice that keeps the apps blocked.
QPushButton *warningButton(const QString &text, const QString &key, bool filled)
{
    auto *button = new QPushButton(text);
    button->setObjectName(key);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(40);
    button->setFont(Fonts::text(14, 700));
    button->setStyleSheet(filled ? u"QPushButton { color: white; background: #0066FF; border: none;"
                                   u" border-radius: 12px; padding: 0 16px; }"_s
                                 : u"QPushButton { color: #0066FF; background: transparent; border: none;"
                                   u" padding: 0 12px; }"_s);
    return button;
}

} // namespace

AllowWarningDialog::AllowWarningDialog(const QString &names, bool single, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"allow_apps_warning"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 22, 20, 16);
    column->setSpacing(14);
    auto *heading = new DeskTextLabel(title(names), Fonts::text(18, 800), &Desk::text);
    heading->setObjectName(u"allow_apps_warning_title"_s);
    // Names are shown literally: with automatic format detection, a name that contains markup
    // would be rendered as rich text.
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    column->addWidget(heading);
    auto *text = new DeskTextLabel(body(names, single), Fonts::text(14), &Desk::mutedText);
    text->setObjectName(u"allow_apps_warning_body"_s);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    column->addWidget(text);
    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    auto *allow = warningButton(u"Allow anyway"_s, u"allow_apps_allow_anyway"_s, false);
    // The navigator is looked up at the click, not in the constructor, so the dialog can be built
    // before it is placed in one. Without a navigator the click does nothing.
    connect(allow, &QPushButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->pop(true);
    });
    actions->addWidget(allow);
    auto *keep
        = warningButton(single ? u"Keep it blocked"_s : u"Keep them blocked"_s, u"allow_apps_keep_blocked"_s, true);
    connect(keep, &QPushButton::clicked, this, [this] {
        if (Navigator *navigator = Navigator::of(this))
            navigator->pop(false);
    });
    actions->addWidget(keep);
    column->addLayout(actions);
}

QString AllowWarningDialog::title(const QString &names)
{
    return u"Keep "_s + names + u" open?"_s;
}

// With "Chess and Maps" and single false this gives "Chess and Maps are common distractions. While
// everything else is blocked, they would stay open."
QString AllowWarningDialog::body(const QString &names, bool single)
{
    return names + (single ? u" is a common distraction"_s : u" are common distractions"_s)
        + u". While everything else is blocked, "_s + (single ? u"it"_s : u"they"_s) + u" would stay open."_s;
}

QSize AllowWarningDialog::sizeHint() const
{
    // The width is fixed and the height follows from the wrapped labels: at 360 the side margins
    // of 24 and 20 leave 316 for text, so longer names make a taller dialog.
    constexpr int warningWidth = 360;
    return {warningWidth, heightForWidth(warningWidth)};
}

void AllowWarningDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline is 1 wide and centred on its path, so the half-pixel inset below keeps it whole
    // inside the widget.
    painter.setPen(QPen(Desk::hairline(), 1));
    painter.setBrush(Desk::surface());
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
}
