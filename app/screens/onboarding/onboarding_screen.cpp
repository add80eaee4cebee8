/*
 * Runs the first-use questions as four stacked pages: name, age, goals and a closing page. The
 * answers live in the name field, m_age and m_goals, and refresh derives the header, buttons,
 * tiles and closing texts from them after each change of page or answer. Continue on the goals
 * page turns to the closing page at once and submits the answers in the background. The closing
 * button completes onboarding and then replaces the routes with the widget made by the shell
 * factory, which has to be set beforehand.
 */
#include "onboarding_screen.h"

#include "debug_log.h"
#include "models/display_name.h"
#include "navigation/navigator.h"
#include "onboarding_host.h"
#include "onboarding_tiles.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "widgets/auth/auth_back_button.h"
#include "widgets/auth/auth_page_body.h"
#include "widgets/auth/auth_primary_button.h"
#include "widgets/auth/auth_route.h"
#include "widgets/auth/auth_screen_parts.h"
#include "widgets/auth/auth_style.h"
#include "widgets/auth/auth_text_field.h"
#include "widgets/auth/step_bars.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace {
// Holds the factory in a function-local static, so it exists on first use whatever the order of
// static initialisation. It is empty until setShellFactory runs, and goToHome tests for that.
std::function<QWidget *()> &shellFactory()
{
    static std::function<QWidget *()> factory;
    return factory;
}

struct Goal
{
    QString title;
    char16_t icon;
    QString description;
};
// The titles are more than labels: m_goals stores them and submitAnswers sends them, so rewording
// one changes the submitted value. Order matters too, because the constructor preselects the first
// two entries and refresh matches tiles to titles by index.
const QList<Goal> &goals()
{
    static const QList<Goal> table{
        {u"Vorez & Self-Control"_s, AuthIcons::target, u"Stop doom-scrolling and build real discipline"_s},
        {u"Learning & Memory"_s, AuthIcons::menuBook, u"Turn wasted screen time into daily micro-lessons"_s},
        {u"Brain Training"_s, AuthIcons::psychology, u"Sharpen memory, number skills and reaction speed"_s},
        {u"Deep Productivity"_s, AuthIcons::timer, u"Deep work blocks, Pomodoro flow and streaks"_s},
    };
    return table;
}

// A glyph in a rounded square (page 0) or a white check in a ringed blue circle (ready page).
class Emblem final : public QWidget
{
public:
    explicit Emblem(bool ready)
        : m_ready(ready)
    {
        setFixedSize(ready ? 104 : 56, ready ? 104 : 56);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        if (!m_ready) {
            QPainterPath square;
            square.addRoundedRect(box, 16, 16);
            painter.fillPath(square, AuthColors::selectedFill());
            MaterialIcons::paint(painter, box, AuthIcons::person, 28, QColor::fromRgba(AuthColors::primary));
            return;
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(AuthColors::withAlpha(AuthColors::primary, 0.12));
        painter.drawEllipse(box);
        painter.setBrush(QColor::fromRgba(AuthColors::primary));
        // A radius of 38 gives a disc 76 wide inside the 104 box, so the pale circle drawn before
        // it stays visible as a ring of 14 pixels.
        painter.drawEllipse(box.center(), 38, 38);
        MaterialIcons::paint(painter, box, AuthIcons::check, 40, Qt::white);
    }

private:
    bool m_ready;
};

// The page's content scrolls under the title bar; its button stays whole at the bottom edge below
// it, so a short window never cuts the button off.
const QMargins pageBodyPadding(24, 16, 24, 0);

// Adding the body and the footer to the column makes both widgets children of the new page. The
// page itself has no parent yet; the constructor hands it to m_pages.
QWidget *pageWithButton(AuthPageBody *body, QWidget *button)
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(body, 1);
    auto *footer = new QVBoxLayout;
    footer->setContentsMargins(24, 12, 24, 24);
    footer->addWidget(button);
    column->addLayout(footer);
    return page;
}

QLabel *centredBlock(QLabel *label)
{
    label->setAlignment(Qt::AlignHCenter);
    return label;
}
} // namespace

void OnboardingScreen::setShellFactory(std::function<QWidget *()> factory)
{
    shellFactory() = std::move(factory);
}

const QStringList &OnboardingScreen::ageGroups()
{
    static const QStringList groups{u"Under 18"_s, u"18 - 24"_s, u"25 - 34"_s, u"35 - 44"_s, u"45+"_s};
    return groups;
}

const QStringList &OnboardingScreen::goalTitles()
{
    // Built once from the goal table, so index i names the same goal in both lists.
    static const QStringList titles = [] {
        QStringList list;
        for (const Goal &goal : goals())
            list.append(goal.title);
        return list;
    }();
    return titles;
}

// The starting age has to equal an entry of ageGroups exactly, or no age tile would begin checked.
// The goals begin with two selected, and toggleGoal never lets them drop below one.
OnboardingScreen::OnboardingScreen(OnboardingHost &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_age(u"18 - 24"_s)
    , m_goals{goalTitles().at(0), goalTitles().at(1)}
    , m_header(new QWidget)
    , m_back(new AuthBackButton([this]() { prevPage(); }))
    , m_backSpace(new QWidget)
    , m_steps(new StepBars(1, 3, 32))
    , m_pageCount(authLabel(QString(), Fonts::text(13, 600), AuthColors::secondary()))
    , m_pages(new QStackedWidget)
{
    setObjectName(u"onboarding_screen"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *headerRow = new QHBoxLayout(m_header);
    headerRow->setContentsMargins(24, 16, 24, 0);
    m_back->setObjectName(u"onboarding_back"_s);
    // Stands in for the back button on the first page. It is as wide as the page count on the
    // right, so the step bars stay centred between the two equal stretches.
    m_backSpace->setFixedSize(44, 44);
    headerRow->addWidget(m_back);
    headerRow->addWidget(m_backSpace);
    headerRow->addStretch(1);
    headerRow->addWidget(m_steps);
    headerRow->addStretch(1);
    m_pageCount->setFixedWidth(44);
    m_pageCount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    headerRow->addWidget(m_pageCount);
    column->addWidget(m_header);
    column->addWidget(m_pages, 1);

    // The order of these calls fixes the page numbers used elsewhere: 0 name, 1 age, 2 goals, 3
    // ready.
    m_pages->addWidget(buildNamePage());
    m_pages->addWidget(buildAgePage());
    m_pages->addWidget(buildGoalsPage());
    m_pages->addWidget(buildReadyPage());
    // Connected only after all pages exist. Adding the first page already emits currentChanged,
    // and refresh would then use buttons and labels that the later builders have not created.
    connect(m_pages, &QStackedWidget::currentChanged, this, [this]() { refresh(); });
    refresh();
}

QWidget *OnboardingScreen::buildNamePage()
{
    auto *body = new AuthPageBody(pageBodyPadding);
    body->addChild(new Emblem(false));
    body->addChild(authTitle(u"What should we call you?"_s), 20);
    body->addChild(authSubtitle(u"We’ll use your name to personalise your vorez coaching and daily stats."_s), 8);
    m_name = new AuthTextField(
        {u"Your name"_s, u"Enter your name"_s, AuthKeyboard::text, false, {u"givenName"_s}, true, 17});
    m_name->lineEdit()->setObjectName(u"onboarding_name"_s);
    QString prefill;
    if (const std::optional<UserProfile> user = m_controller.user()) {
        // The default name and one fixed member name do not count as a name the user chose, so the
        // field stays empty for them.
        if (user->name != defaultDisplayName() && user->name != u"Stellwick Member"_s)
            prefill = user->name;
    }
    m_name->setText(prefill);
    body->addChild(m_name, 28);
    body->addChild(authLabel(u"You can change this later in Settings."_s, Fonts::text(13), AuthColors::muted()), 8);
    m_nameContinue = new AuthPrimaryButton(u"Continue"_s, AuthIcons::arrowForward);
    m_nameContinue->setObjectName(u"onboarding_name_continue"_s);
    // Connected after the prefill is set, so that text cannot set off a refresh while the other
    // pages are still unbuilt.
    connect(m_name, &AuthTextField::changed, this, [this]() { refresh(); });
    // Submitting from the field does not go through the button, so the check for a blank name is
    // repeated here.
    connect(m_name, &AuthTextField::submitted, this, [this](const QString &text) {
        if (!text.trimmed().isEmpty())
            nextPage();
    });
    return pageWithButton(body, m_nameContinue);
}

QWidget *OnboardingScreen::buildAgePage()
{
    auto *body = new AuthPageBody(pageBodyPadding);
    body->addChild(authTitle(u"How old are you?"_s));
    body->addChild(
        authSubtitle(u"We tune lesson difficulty, recall pace and distraction blocking to your age group."_s), 8);
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    for (const QString &age : ageGroups()) {
        // Only the label gets the en dash: "18 - 24" is shown as "18 – 24", while m_age, the
        // object name and the submitted value keep the hyphen. The copy is needed because replace
        // changes the string in place.
        auto *tile = new AgeOptionTile(QString(age).replace(u" - "_s, u" – "_s));
        tile->setObjectName(u"onboarding_age_"_s + age);
        tile->setChecked(age == m_age);
        group->addButton(tile);
        // The age is captured by value, since the loop's reference is gone by the time of a click.
        connect(tile, &QAbstractButton::clicked, this, [this, age]() {
            m_age = age;
            refresh();
        });
        m_ageTiles.append(tile);
        body->addChild(tile, 12);
    }
    auto *next = new AuthPrimaryButton(u"Continue"_s, AuthIcons::arrowForward);
    next->setObjectName(u"onboarding_age_continue"_s);
    next->setOnPressed([this]() { nextPage(); });
    return pageWithButton(body, next);
}

QWidget *OnboardingScreen::buildGoalsPage()
{
    auto *body = new AuthPageBody(pageBodyPadding);
    body->addChild(authTitle(u"What do you want to improve?"_s));
    body->addChild(authSubtitle(u"Pick everything that matters to you. We’ll shape your plan around it."_s), 8);
    for (qsizetype i = 0; i < goals().size(); ++i) {
        const Goal &goal = goals().at(i);
        auto *tile = new GoalOptionTile(goal.icon, goal.title, goal.description);
        tile->setObjectName(u"onboarding_goal_%1"_s.arg(i));
        const QString title = goal.title;
        // The screen decides the checked state: the only selected goal stays selected.
        connect(tile, &QAbstractButton::clicked, this, [this, title]() { toggleGoal(title); });
        m_goalTiles.append(tile);
        body->addChild(tile, 12);
    }
    m_goalsContinue = new AuthPrimaryButton(QString(), AuthIcons::arrowForward);
    m_goalsContinue->setObjectName(u"onboarding_goals_continue"_s);
    // QCoro tasks start at once and run on after their Task object is destroyed, so letting it go
    // at the end of the handler does not cancel the submission.
    m_goalsContinue->setOnPressed([this]() { auto run = submitAnswers(); });
    return pageWithButton(body, m_goalsContinue);
}

QWidget *OnboardingScreen::buildReadyPage()
{
    auto *body = new AuthPageBody(pageBodyPadding);
    auto *emblem = new Emblem(true);
    auto *emblemRow = new QWidget;
    auto *emblemLayout = new QHBoxLayout(emblemRow);
    emblemLayout->setContentsMargins(0, 40, 0, 0);
    emblemLayout->addWidget(emblem, 0, Qt::AlignHCenter);
    body->addChild(emblemRow);
    // Created empty; refresh writes the greeting, with the name once there is one.
    m_readyTitle = centredBlock(authTitle(QString(), u"onboarding_ready_title"_s));
    body->addChild(m_readyTitle, 28);
    body->addChild(centredBlock(authSubtitle(u"Your personalised vorez space is ready."_s)), 8);
    m_chips = new ChipFlow;
    m_chips->setObjectName(u"onboarding_ready_goals"_s);
    body->addChild(m_chips, 20);
    auto *start = new AuthPrimaryButton(u"Start focusing"_s, AuthIcons::arrowForward);
    start->setObjectName(u"onboarding_start"_s);
    start->setOnPressed([this]() { auto run = goToHome(); });
    return pageWithButton(body, start);
}

int OnboardingScreen::currentPage() const
{
    return m_pages->currentIndex();
}

// Sets everything that depends on the page or the answers, so it can be called repeatedly and in
// any state once all pages are built. Code that changes m_age, m_goals or m_submitting has to call
// it afterwards, as nothing else carries those fields to the widgets.
void OnboardingScreen::refresh()
{
    const int page = currentPage();
    // On the ready page the whole header is hidden, so the count text, which would read "4/3"
    // there, is not seen.
    m_header->setVisible(page < 3);
    m_back->setVisible(page == 1 || page == 2);
    m_backSpace->setVisible(page == 0);
    m_steps->setCurrent(page + 1);
    m_pageCount->setText(u"%1/3"_s.arg(page + 1));
    const bool named = !m_name->text().trimmed().isEmpty();
    // A name of only spaces trims to nothing, and the button then gets an empty function, so a
    // press has no handler to run.
    m_nameContinue->setOnPressed(named ? [this]() { nextPage(); } : std::function<void()>());
    // Overwrites whatever checked state a click left on a tile, which makes m_goals the only
    // record of the selection.
    for (qsizetype i = 0; i < m_goalTiles.size(); ++i)
        m_goalTiles.at(i)->setChecked(m_goals.contains(goalTitles().at(i)));
    m_goalsContinue->setLabel(u"Continue · %1 selected"_s.arg(m_goals.size()));
    m_goalsContinue->setLoading(m_submitting);
    const QString name = m_name->text().trimmed();
    m_readyTitle->setText(name.isEmpty() ? u"You’re all set"_s : u"You’re all set, "_s + name);
    m_chips->setChips(m_goals);
}

void OnboardingScreen::goToPage(int page)
{
    // Out-of-range requests stop at the ends: with four pages, -1 becomes 0 and 4 becomes 3.
    // Asking for the page already shown emits no currentChanged, so no refresh follows from it.
    m_pages->setCurrentIndex(std::clamp(page, 0, m_pages->count() - 1));
}

void OnboardingScreen::nextPage()
{
    // Takes the focus out of the name field before the page turns, so typing does not go on into a
    // field that is no longer visible.
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    if (currentPage() < 3)
        goToPage(currentPage() + 1);
}

void OnboardingScreen::prevPage()
{
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    if (currentPage() > 0)
        goToPage(currentPage() - 1);
}

void OnboardingScreen::toggleGoal(const QString &title)
{
    // From two goals, a click on a selected one leaves the other. A click on that last one changes
    // nothing in the list, and the refresh below checks its tile again.
    if (!m_goals.contains(title))
        m_goals.append(title);
    else if (m_goals.size() > 1)
        m_goals.removeOne(title);
    refresh();
}

void OnboardingScreen::wheelEvent(QWheelEvent *event)
{
    // A horizontal swipe on a touchpad moves the pages; a mouse wheel scrolls only vertically.
    const QPoint delta = event->pixelDelta().isNull() ? QPoint() : event->pixelDelta();
    // Input without pixel deltas, as from an ordinary mouse wheel, and movement that is mainly
    // vertical or exactly diagonal take the default path and leave the sum untouched.
    if (delta.isNull() || std::abs(delta.x()) <= std::abs(delta.y())) {
        QWidget::wheelEvent(event);
        return;
    }
    // One swipe arrives as many small deltas, so they are summed until they reach 120 either way.
    // Deltas of -50, -40 and -35 make -125, which turns to the next page; a positive sum goes
    // back. The sum then restarts at 0, dropping the extra 5.
    m_swipe += delta.x();
    if (std::abs(m_swipe) >= 120) {
        if (m_swipe < 0)
            goToPage(currentPage() + 1);
        else
            goToPage(currentPage() - 1);
        m_swipe = 0;
    }
    event->accept();
}

// Sends the answers while the ready page is already showing. A standard exception is only logged,
// so the user stays on that page and gets no message.
QCoro::Task<void> OnboardingScreen::submitAnswers()
{
    // A second press while the first submission is still running ends here and sends nothing.
    if (m_submitting)
        co_return;
    // The screen may be destroyed while the call is awaited. The guarded pointer reveals that
    // afterwards, and the answers are copied into locals so the call does not depend on the
    // screen's members.
    QPointer<OnboardingScreen> self(this);
    m_submitting = true;
    const QString trimmed = m_name->text().trimmed();
    const QString name = trimmed.isEmpty() ? defaultDisplayName() : trimmed;
    const QString age = m_age;
    const QStringList improvements = m_goals;
    // Comes after m_submitting is set, so the refresh set off by the page change already shows the
    // loading state.
    goToPage(3);
    refresh();
    try {
        auto submitting = m_controller.submit3StepOnboarding(age, improvements, name);
        co_await submitting;
    } catch (const std::exception &error) {
        debugLog(u"Onboarding submit error: "_s + QString::fromUtf8(error.what()));
    }
    // Has to come before any member is touched again, as they are gone with the screen.
    if (!self)
        co_return;
    m_submitting = false;
    refresh();
}

// Goes on to the shell even when completing onboarding throws a standard exception, which is only
// logged.
QCoro::Task<void> OnboardingScreen::goToHome()
{
    QPointer<OnboardingScreen> self(this);
    try {
        auto completing = m_controller.completeOnboarding();
        co_await completing;
    } catch (const std::exception &error) {
        debugLog(u"Onboarding complete error: "_s + QString::fromUtf8(error.what()));
    }
    // The order counts: the first test protects the use of this in the second. Navigation is also
    // skipped when the screen is no longer shown or no factory was set.
    if (!self || !isScreenShown(this) || !shellFactory())
        co_return;
    if (Navigator *navigator = Navigator::of(this))
        navigator->pushRouteAndRemoveAll(shellFactory()());
}
