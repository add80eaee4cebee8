/*
 * Builds a campaign page as one column and switches its stack between the intro card at index 0
 * and the play view at index 1. addStack() must run before showPlay() or a shown setIntro(), which
 * use the holder and stack it creates.
 */
#include "games/views/game_kit/campaign_frame.h"

#include <QStackedLayout>
#include <QVBoxLayout>

CampaignFrame::CampaignFrame(QWidget *page, const QString &key, QWidget *header, int spacing)
    : m_column(new QVBoxLayout(page))
{
    page->setObjectName(key);
    page->setAutoFillBackground(true);
    m_column->setContentsMargins(16, 12, 16, 16);
    m_column->setSpacing(spacing);
    m_column->addWidget(header);
}

void CampaignFrame::addStack(QWidget *play)
{
    m_introHolder = new QWidget;
    auto *introColumn = new QVBoxLayout(m_introHolder);
    introColumn->setContentsMargins(0, 0, 0, 0);
    auto *stackHost = new QWidget;
    m_stack = new QStackedLayout(stackHost);
    m_stack->addWidget(m_introHolder);
    m_stack->addWidget(play);
    m_column->addWidget(stackHost, 1);
}

void CampaignFrame::setIntro(bool shown, const std::function<LevelIntroCard::Content()> &content)
{
    if (!shown) {
        if (m_intro)
            m_intro->deleteLater();
        // Cleared at once because deleteLater() only deletes later; a new card can then be built
        // before the old one is gone.
        m_intro = nullptr;
        return;
    }
    // A card already up stays, and `content` is not called.
    if (m_intro)
        return;
    m_intro = new LevelIntroCard(content());
    // As tall as its lines: stretched to the page, the card spread its rows apart.
    m_introHolder->layout()->addWidget(m_intro);
    m_introHolder->layout()->setAlignment(m_intro, Qt::AlignTop);
}

void CampaignFrame::showPlay(bool playing)
{
    m_stack->setCurrentIndex(playing ? 1 : 0);
}
