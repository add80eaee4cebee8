/*
 * Builds the end page of a session once, in the constructor, and does not update it afterwards.
 * The helpers above the class make the tinted icons, rows and centred labels; summaryCard()
 * chooses which figures of the stored session get a row. The column of parts is then put in a
 * scroll area that fills the screen. The callbacks are moved into the two buttons and the
 * reflection card, so those parts trigger what happens next.
 */
#include "screens/completion/completion_screen.h"

#include "platform/platform_caps.h"
#include "screens/completion/completion_bonus_area.h"
#include "screens/notes/reflection_prompt_card.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/accent.h"
#include "widgets/centred_scroll.h"
#include "widgets/custom_button.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/glass_card.h"
#include "widgets/icon_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// One line of the summary card. The tint colours the glyph at full strength and the square behind
// it at 15%.
struct CompletionSummaryRow
{
    QString label;
    QString value;
    char16_t icon;
    QRgb tint;
};

// The corner radius decides the shape: half the side makes a circle, as with 88 and 44 for the
// trophy, while the 36 pixel row icons get a fixed radius of 10.
QWidget *tintedIcon(char16_t icon, QRgb tint, int side, double iconSize, bool round)
{
    auto *square = new QWidget;
    square->setFixedSize(side, side);
    auto *layout = new QHBoxLayout(square);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new IconView(icon, iconSize, QColor::fromRgba(tint)), 0, Qt::AlignCenter);
    QColor fill = QColor::fromRgba(tint);
    fill.setAlphaF(0.15f);
    // HexArgb keeps the alpha in the colour name: 0xFFEF4444 at 0.15 becomes #26ef4444. The
    // default form of name() would drop it and give a solid fill.
    square->setStyleSheet(
        u"background: %1; border-radius: %2px;"_s.arg(fill.name(QColor::HexArgb)).arg(round ? side / 2 : 10));
    square->setAttribute(Qt::WA_StyledBackground);
    return square;
}

QWidget *summaryRow(const CompletionSummaryRow &row)
{
    auto *widget = new QWidget;
    widget->setObjectName(u"completion_row"_s);
    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 10, 0, 10);
    layout->setSpacing(12);
    layout->addWidget(tintedIcon(row.icon, row.tint, 36, 20, false));
    auto *label = new DeskTextLabel(row.label, Fonts::text(15, 500), &Desk::text);
    label->setObjectName(u"completion_row_label"_s);
    // The stretch of 1 gives the label the spare width, which pushes the value to the right edge
    // and lets a long label wrap or shrink before it.
    layout->addWidget(label, 1);
    auto *value = new DeskTextLabel(row.value, Fonts::text(16, 800), &Desk::text);
    value->setObjectName(u"completion_row_value"_s);
    layout->addWidget(value);
    return widget;
}

// The overlay colour is read once, when the line is built.
QWidget *divider()
{
    auto *line = new QWidget;
    line->setFixedHeight(1);
    line->setStyleSheet(u"background: %1;"_s.arg(AppColors::overlay(0.08).name(QColor::HexArgb)));
    line->setAttribute(Qt::WA_StyledBackground);
    return line;
}

// The colour comes as a function instead of a value, so a caller can pass &Desk::text or a lambda
// around AppColors::ink().
DeskTextLabel *centredRow(const QString &name, const QString &text, const QFont &font, std::function<QColor()> color)
{
    auto *label = new DeskTextLabel(text, font, std::move(color));
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

} // namespace

// The session parameter is moved from in the initialiser list, so the body has to read m_session;
// the parameter no longer holds the data.
CompletionScreen::CompletionScreen(VorezSession session, NotesService &notes, std::function<void()> onStartAnother,
    std::function<void()> onViewProgress, std::function<void()> onReflection, QWidget *parent)
    : QWidget(parent)
    , m_session(std::move(session))
{
    setObjectName(u"completion_screen"_s);

    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 40, 0, 40);
    layout->setSpacing(12);
    layout->addWidget(tintedIcon(MaterialIcons::emojiEvents, Accent::green, 88, 44, true), 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    layout->addWidget(centredRow(u"completion_kicker"_s, u"VOREZ SESSION COMPLETE"_s, Fonts::text(12, 800, 2.0),
        [] { return AppColors::ink(Accent::green); }));
    layout->addWidget(centredRow(u"completion_title"_s, u"You protected %1 minutes."_s.arg(m_session.durationMinutes),
        Fonts::text(30, 800), &Desk::text));
    layout->addWidget(centredRow(u"completion_subtitle"_s, u"Nice work. Everything you blocked is open again."_s,
        Fonts::text(15), &Desk::mutedText));
    layout->addSpacing(12);
    layout->addWidget(summaryCard());
    layout->addWidget(new ReflectionPromptCard(notes, m_session, std::move(onReflection)));
    // The claim is offered off the desktop alone. It works on the shared controller instance, as
    // this screen is not given a controller of its own.
    if (!PlatformCaps::isDesktop()) {
        layout->addSpacing(4);
        layout->addWidget(new CompletionBonusArea(VorezController::instance()));
    }
    layout->addSpacing(12);
    // Each callback has a single user, so it is moved there. Closing the screen is left to the
    // callback.
    auto *another = new CustomButton(u"Start Another Session"_s, std::move(onStartAnother), MaterialIcons::playArrow);
    another->setObjectName(u"completion_start_another"_s);
    layout->addWidget(another);
    auto *progress
        = new CustomButton(u"View Progress & Summary"_s, std::move(onViewProgress), MaterialIcons::barChart, true);
    progress->setObjectName(u"completion_view_progress"_s);
    layout->addWidget(progress);

    // No margins here, so that the scroll area reaches the screen's edges; the 40 pixels above and
    // below belong to the column and scroll with it.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(centredScroll(column, 560));
}

// Protected time and blocked attempts are listed even at 0, while learning time and solved
// challenges need a value above 0. With no learning and 3 solved challenges the card has three
// rows and two dividers.
QWidget *CompletionScreen::summaryCard() const
{
    QList<CompletionSummaryRow> rows{
        {u"Vorez Protected"_s, u"%1 min"_s.arg(m_session.durationMinutes), MaterialIcons::timer, 0xFF0066FF}};
    if (m_session.learningMinutes > 0)
        rows.append(
            {u"Learning Time"_s, u"%1 min"_s.arg(m_session.learningMinutes), MaterialIcons::autoAwesome, 0xFF6366F1});
    if (m_session.challengesSolved > 0)
        rows.append({u"Challenges Solved"_s, QString::number(m_session.challengesSolved), MaterialIcons::psychology,
            0xFF00D2FF});
    rows.append({u"Distraction Attempts Blocked"_s, QString::number(m_session.distractionsBlockedCount),
        MaterialIcons::shield, 0xFFEF4444});

    auto *list = new QWidget;
    auto *layout = new QVBoxLayout(list);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < rows.size(); ++i) {
        // A divider goes before each row but the first, so none is left hanging at the top or
        // bottom.
        if (i > 0)
            layout->addWidget(divider());
        layout->addWidget(summaryRow(rows[i]));
    }
    auto *card = new GlassCard(list, QMargins(20, 8, 20, 8));
    card->setObjectName(u"completion_summary"_s);
    return card;
}

// The colour is picked at each paint, so a repaint after a theme change uses the new one.
void CompletionScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), AppColors::pick(0xFF080D1A, 0xFFF8FAFC));
}
