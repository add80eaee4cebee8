/*
 * Builds a shown window with a navigator and a home page before each test, takes them down before
 * the state they use, and offers ways to press, read and wait.
 */
#include "campaign_fixture.h"

#include "games/views/game_kit/game_kit_widgets.h"
#include "games/views/game_kit/game_registry.h"
#include "shown_text.h"
#include "ui/app_colors.h"

#include <QCoreApplication>
#include <QLabel>

void CampaignFixture::SetUp()
{
    BrainFixture::SetUp();
    window = std::make_unique<QWidget>();
    window->resize(900, 1000);
    navigator = new Navigator(window.get());
    navigator->resize(window->size());
    navigator->setHome(new QWidget);
    window->show();
    start();
}

void CampaignFixture::TearDown()
{
    // Pages are given a pointer to the controller, so they go before BrainFixture::TearDown()
    // runs.
    window.reset();
    settle();
    GameRegistry::clear();
    AppColors::setDark(true);
    BrainFixture::TearDown();
}

void CampaignFixture::settle()
{
    QCoreApplication::processEvents();
    // processEvents() alone leaves deleteLater() objects alive here, so their deletion is asked
    // for by name.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString CampaignFixture::textOf(const QString &key) const
{
    return shownText(navigator, key);
}

void CampaignFixture::press(const QString &key) const
{
    auto *button = find<QAbstractButton>(key);
    // A failed ASSERT leaves only press(); the calling test runs on.
    ASSERT_NE(button, nullptr) << key.toStdString();
    ASSERT_TRUE(button->isEnabled()) << key.toStdString();
    button->click();
}

bool CampaignFixture::showsLabel(const QString &text) const
{
    const QList<QLabel *> labels = navigator->findChildren<QLabel *>();
    return std::any_of(labels.begin(), labels.end(),
        [&text](const QLabel *label) { return label->text() == text && label->isVisibleTo(label->window()); });
}

void CampaignFixture::advance(qint64 ms, qint64 step)
{
    // With 120 ms and a step of 50 the clock moves 50, 50 and 20.
    for (qint64 done = 0; done < ms; done += step)
        clock->advance(std::min(step, ms - done));
}
