/*
 * Lets the user watch a video for bonus XP and shows how the claim went. claim() marks the claim
 * as running and starts the video; its reward callback launches the claimBonus() coroutine, whose
 * answer showGrant() turns into the final state. The flags m_claiming and m_claimed and the amount
 * m_bonusXp hold that state, and refresh() derives the visible widgets from them, so it has to
 * follow each change. The video and the request can both outlast this widget, which is why they
 * reach it through a QPointer.
 */
#include "screens/completion/completion_bonus_area.h"

#include "navigation/navigator.h"
#include "services/ad_service.h"
#include "state/guarded_task.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/material_icons.h"
#include "ui/themed_color.h"
#include "widgets/accent.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text_label.h"
#include "widgets/icon_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The amber card that starts a claim.
class BonusCard final : public QPushButton
{
public:
    BonusCard()
    {
        setObjectName(u"completion_bonus_card"_s);
        setAccessibleName(u"Claim bonus XP"_s);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(72);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(16, 12, 16, 12);
        row->setSpacing(12);
        row->addWidget(new IconView(MaterialIcons::bolt, 24, QColor::fromRgba(0xFFF59E0B)));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(new DeskTextLabel(u"Claim bonus XP"_s, Fonts::text(15, 700), &Desk::text));
        auto *line = new DeskTextLabel(
            u"Watch a short video to earn this session's XP again"_s, Fonts::text(12.5), &Desk::mutedText);
        line->setWordWrap(true);
        texts->addWidget(line);
        row->addLayout(texts, 1);
        row->addWidget(new IconView(MaterialIcons::playCircle, 24, QColor::fromRgba(0xFFF59E0B)));
        // Lets a press on an icon or text reach the button beneath it. The loop has to come last,
        // because findChildren() sees just the parts already added.
        for (QWidget *part : findChildren<QWidget *>())
            part->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor amber = QColor::fromRgba(0xFFF59E0B);
        // The pen takes the opaque amber before the alpha is lowered, so the border stays solid
        // while the fill is 10%, or 20% while pressed.
        painter.setPen(QPen(amber, 1));
        amber.setAlphaF(isDown() ? 0.2f : 0.1f);
        painter.setBrush(amber);
        // The half pixel inset keeps the one pixel border inside the widget's edges.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    }
};

} // namespace

CompletionBonusArea::CompletionBonusArea(VorezController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_card(new BonusCard)
    , m_done(new QLabel)
{
    setObjectName(u"completion_bonus"_s);
    m_done->setObjectName(u"completion_bonus_done"_s);
    m_done->setFont(Fonts::text(14, 700));
    ThemedColor::follow(m_done, QPalette::WindowText, [] { return AppColors::ink(Accent::green); });
    m_done->setAlignment(Qt::AlignCenter);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_card);
    column->addWidget(m_done);
    connect(m_card, &QAbstractButton::clicked, this, &CompletionBonusArea::claim);
    refresh();
}

// A running claim leaves the card visible but disabled; a finished one swaps it for the line. An
// amount of 0 after a claim means that the bonus had been taken before.
void CompletionBonusArea::refresh()
{
    m_card->setVisible(!m_claimed);
    m_card->setEnabled(!m_claiming);
    m_done->setVisible(m_claimed);
    m_done->setText(QString(QChar(0x2713)) + u' '
        + (m_bonusXp >= 1 ? u"+"_s + QString::number(m_bonusXp) + u" bonus XP added"_s : u"Bonus already claimed"_s));
}

void CompletionBonusArea::claim()
{
    // claim() is public, so the disabled card alone would not stop a second call.
    if (m_claiming || m_claimed)
        return;
    m_claiming = true;
    refresh();
    const QPointer<CompletionBonusArea> self(this);
    // Shared by the first and the last callback. Once the reward has come, the first one must
    // leave m_claiming set, because the request is still running and showGrant() or the error path
    // ends it.
    auto earned = std::make_shared<bool>(false);
    AdService::instance().showRewardedAd(
        [self, earned] {
            if (!*earned && self) {
                self->m_claiming = false;
                self->refresh();
            }
        },
        [self] {
            if (!self)
                return;
            self->m_claiming = false;
            self->refresh();
            self->notice(u"No video is available right now. Try again later."_s, false);
        },
        [self, earned, controller = &m_controller](AdReward) {
            *earned = true;
            // The video was watched: the claim goes out even when the screen closed meanwhile.
            guarded(claimBonus(*controller, self), u"[Completion] bonus: "_s);
        });
}

// Static, with the controller passed in, so that the coroutine needs no live area. The area may be
// destroyed during the co_await, hence the test of self before each use after it.
QCoro::Task<void> CompletionBonusArea::claimBonus(VorezController &controller, QPointer<CompletionBonusArea> self)
{
    std::optional<int> granted;
    try {
        auto claiming = controller.claimDoubleXpBonus();
        granted = co_await std::move(claiming);
    } catch (...) {
        if (self) {
            self->m_claiming = false;
            self->refresh();
        }
        // The card is enabled again first; the exception then goes on to the guarded() call in
        // claim().
        throw;
    }
    if (self && self->isShown())
        self->showGrant(granted);
}

void CompletionBonusArea::showGrant(std::optional<int> granted)
{
    // An empty value means no answer from the server: the card comes back for another try. A
    // number ends the claim for good: 25 shows "+25 bonus XP added", while 0 or less is held at 0
    // and reads as already claimed.
    m_claiming = false;
    if (!granted) {
        refresh();
        notice(u"Could not reach the server. Try again in a moment."_s, false);
        return;
    }
    m_claimed = true;
    m_bonusXp = std::max(0, *granted);
    refresh();
    if (m_bonusXp < 1)
        notice(u"The bonus was already claimed for this session."_s, false);
    else
        notice(u"+"_s + QString::number(m_bonusXp) + u" bonus XP added"_s, true);
}

void CompletionBonusArea::notice(const QString &text, bool success)
{
    // This also rules out a null navigator for the calls below, since isShown() tests for one.
    if (!isShown())
        return;
    Navigator *navigator = Navigator::of(this);
    navigator->removeCurrentSnackBar();
    const QColor background = success ? QColor::fromRgba(0xFF10B981) : AppColors::pick(0xFF334155, 0xFFCBD5E1);
    auto shown = navigator->showSnackBar(SnackBar{text, background, 4000});
}

// Asks whether the navigator has a route for this area, which is a different question from
// QWidget::isVisible().
bool CompletionBonusArea::isShown() const
{
    const Navigator *navigator = Navigator::of(this);
    return navigator && navigator->routeOf(this);
}
