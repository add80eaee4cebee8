#pragma once

#include <functional>
#include <QCoro/QCoroTask>
#include <QStringList>
#include <QWidget>

class AuthBackButton;
class AuthPrimaryButton;
class AuthTextField;
class ChipFlow;
class GoalOptionTile;
class OnboardingHost;
class QAbstractButton;
class QLabel;
class QStackedWidget;
class StepBars;

// Three questions (name, age group, goals), the submission, a ready page, then the main shell.
class OnboardingScreen final : public QWidget
{
    Q_OBJECT

public:
    explicit OnboardingScreen(OnboardingHost &controller, QWidget *parent = nullptr);

    // Builds the main shell that "Start focusing" opens; the application installs it.
    static void setShellFactory(std::function<QWidget *()> factory);

    // The stored age groups and goal titles, in their fixed order.
    static const QStringList &ageGroups();
    static const QStringList &goalTitles();

    int currentPage() const;
    QString selectedAge() const { return m_age; }
    QStringList selectedGoals() const { return m_goals; }
    bool submitting() const { return m_submitting; }

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    QWidget *buildNamePage();
    QWidget *buildAgePage();
    QWidget *buildGoalsPage();
    QWidget *buildReadyPage();
    void goToPage(int page);
    void nextPage();
    void prevPage();
    void toggleGoal(const QString &title);
    QCoro::Task<void> submitAnswers();
    QCoro::Task<void> goToHome();
    void refresh();

    OnboardingHost &m_controller;
    QString m_age;
    QStringList m_goals;
    bool m_submitting = false;
    double m_swipe = 0;

    QWidget *m_header;
    AuthBackButton *m_back;
    QWidget *m_backSpace;
    StepBars *m_steps;
    QLabel *m_pageCount;
    QStackedWidget *m_pages;
    AuthTextField *m_name;
    AuthPrimaryButton *m_nameContinue;
    QList<QAbstractButton *> m_ageTiles;
    QList<GoalOptionTile *> m_goalTiles;
    AuthPrimaryButton *m_goalsContinue;
    QLabel *m_readyTitle;
    ChipFlow *m_chips;
};
