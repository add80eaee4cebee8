/*
 * Draws the countdown ring and keeps the text and the unlock dots on it current. The values arrive
 * ready-made through set(), which updates the two labels, reuses or creates a child widget per
 * dot, and stores a new RingPainter before asking for a repaint. paintEvent() then draws only the
 * arc and its track from that stored painter, while labels and dots paint themselves as children
 * on top.
 */
#include "screens/session/phone_session_ring.h"

#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "ui/tabular_label.h"
#include "widgets/accent.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text_label.h"

#include <QPainter>
#include <QSet>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// An unlock mark on the ring: green once its app is unlocked, else the theme's text colour, with a
// rim in the screen's background colour.
class RingUnlockDot final : public QWidget
{
public:
    explicit RingUnlockDot(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(RunningSessionRules::dotSide, RunningSessionRules::dotSide);
    }

    void setUnlocked(bool unlocked)
    {
        // Each refresh passes the state again, so an unchanged one returns early and costs no
        // repaint.
        if (unlocked == m_unlocked)
            return;
        m_unlocked = unlocked;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(AppColors::pick(0xFF080D1A, 0xFFF8FAFC), 3));
        painter.setBrush(m_unlocked ? QColor::fromRgba(Accent::green) : AppColors::pick(0xFFFFFFFF, 0xFF0F172A));
        // The inset is half of the 3 px pen, which keeps the whole rim inside the dot's square.
        painter.drawEllipse(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
    }

private:
    bool m_unlocked = false;
};

QColor phoneRingTrack()
{
    return AppColors::pick(0xFF1E293B, 0xFFE2E8F0);
}

} // namespace

PhoneSessionRing::PhoneSessionRing(QWidget *parent)
    : QWidget(parent)
    , m_countdown(new TabularLabel(this))
    , m_label(new DeskTextLabel(QString(), Fonts::text(13, 500), &Desk::mutedText, this))
{
    setObjectName(u"active_vorez_ring"_s);
    setFixedSize(RunningSessionRules::ringSide, RunningSessionRules::ringSide);
    m_countdown->setObjectName(u"active_vorez_countdown"_s);
    m_countdown->setAlignment(Qt::AlignCenter);
    m_label->setObjectName(u"active_vorez_ring_label"_s);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    // A fixed width makes long labels, such as one with an app's name, wrap inside the ring.
    m_label->setFixedWidth(150);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 0, 20, 0);
    column->setSpacing(2);
    column->addStretch(1);
    column->addWidget(m_countdown);
    column->addWidget(m_label, 0, Qt::AlignHCenter);
    column->addStretch(1);
    m_painter.arcColor = QColor::fromRgba(Accent::sky);
    m_painter.trackColor = phoneRingTrack();
}

void PhoneSessionRing::set(
    double arcShare, const QString &countdown, const QString &label, const QList<RunningSessionRules::UnlockDot> &dots)
{
    const int size = RunningSessionRules::countdownSize(countdown);
    // The font is replaced only when the size changes. The stored size starts at 0, so the first
    // call always sets a font.
    if (size != m_countdownSize) {
        m_countdownSize = size;
        m_countdown->setTextFont(Fonts::text(size, 800, -1));
    }
    m_countdown->setColor(Desk::text());
    m_countdown->setText(countdown);
    m_label->setText(label);
    setAccessibleName(countdown + u' ' + label);

    QSet<QString> shown;
    for (const RunningSessionRules::UnlockDot &dot : dots) {
        // The cast holds because this loop is the only place that fills m_dots, and it inserts
        // nothing but RingUnlockDot. An unknown package gives null and leads to a new dot.
        auto *view = static_cast<RingUnlockDot *>(m_dots.value(dot.package));
        if (!view) {
            view = new RingUnlockDot(this);
            view->setObjectName(u"unlock_dot_"_s + dot.package);
            m_dots.insert(dot.package, view);
            view->raise();
        }
        // Dots are children of the ring, so a position within its square can be used directly,
        // rounded to whole pixels.
        view->move(qRound(dot.topLeft.x()), qRound(dot.topLeft.y()));
        view->setUnlocked(dot.unlocked);
        view->show();
        shown.insert(dot.package);
    }
    // Dots missing from this call are hidden, not deleted, and appear again if their package
    // returns.
    for (auto it = m_dots.cbegin(); it != m_dots.cend(); ++it)
        it.value()->setVisible(shown.contains(it.key()));

    // The track colour is picked anew on each call so that it follows the theme; the arc colour is
    // carried over from the constructor.
    const RingPainter next{arcShare, phoneRingTrack(), m_painter.arcColor};
    m_painter = next;
    update(m_picture.staleArea(m_painter, *this));
}

QString PhoneSessionRing::countdown() const
{
    return m_countdown->text();
}

QString PhoneSessionRing::label() const
{
    return m_label->text();
}

void PhoneSessionRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_picture.paint(painter, m_painter, *this);
}
