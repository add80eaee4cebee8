/*
 * Draws the tile grid of a MemoryGridRun, animates its turns and sends presses back as taps. The
 * run holds the game state: its `changed` signal makes the board work out each tile's look again,
 * and its `turned` signal starts a clock-driven animation of m_shown, the rotation in force on
 * screen. Painting, hit testing and the tile positions given to callers share cellRect and
 * rotationTransform, so they agree at every moment of a turn. During a turn the tiles may come
 * from a cached picture, which is dropped at the first paint after it ends.
 */
#include "games/views/memory_grid/memory_grid_board.h"

#include "clock.h"
#include "clock_timer.h"
#include "games/levels/grid_mode.h"
#include "games/views/game_kit/cell_look_fades.h"
#include "games/views/memory_grid/memory_grid_run.h"
#include "ui/app_colors.h"
#include "ui/material_icons.h"

#include <algorithm>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr QRgb gridAccent = 0xFF00D2FF;
constexpr QRgb gridPink = 0xFFEC4899;
constexpr QRgb gridOrange = 0xFFF97316;
constexpr int gridTurnTickMs = 16;
// The turning grid keeps a margin so its corners stay on the board.
constexpr double gridBoardShare = 0.86;

// The glow is the fill at 35 % opacity, so it follows whatever colour is passed in.
CellLook gridLitLook(const QColor &fill, const QColor &border, char16_t icon)
{
    QColor glow = fill;
    glow.setAlphaF(0.35f);
    return {fill, border, Qt::white, glow, icon};
}

} // namespace

MemoryGridBoard::MemoryGridBoard(MemoryGridRun &run, QWidget *parent)
    : SquareBoard(parent)
    , m_run(run)
    , m_turnTicker(new ClockTimer(this))
    , m_looks(new CellLookFades(tileFadeMs, this))
    , m_easing(QEasingCurve::BezierSpline)
    , m_shown(run.rotation())
{
    setObjectName(QStringLiteral("grid_board"));
    setMinimumSize(240, 240);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // A symmetric ease-in-out curve: slow at both ends, and halfway through the time it is halfway
    // through the turn.
    m_easing.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
    m_turnTicker->setInterval(gridTurnTickMs);
    connect(m_turnTicker, &ClockTimer::timeout, this, &MemoryGridBoard::stepTurn);
    connect(&m_run, &MemoryGridRun::turned, this, &MemoryGridBoard::startTurn);
    // While a turn is running m_shown belongs to stepTurn, so a change then refreshes only the
    // looks and the animation is not cut short.
    connect(&m_run, &MemoryGridRun::changed, this, [this] {
        // A reset puts the grid straight again at once.
        if (!m_turnTicker->isActive() && m_shown != m_run.rotation()) {
            m_shown = m_run.rotation();
        }
        refreshLooks();
        update();
    });
    // Fills the looks before the first paint, which would otherwise find no tiles to draw.
    refreshLooks();
}

// `from` and `to` are in whole turns, so 0.25 is 90 degrees. A call during a turn restarts the
// animation from its own `from`.
void MemoryGridBoard::startTurn(double from, double to)
{
    m_turnFrom = from;
    m_turnTo = to;
    m_shown = from;
    m_turnStart = Clock::monotonicMs();
    m_turnTicker->start();
}

void MemoryGridBoard::stepTurn()
{
    // Progress comes from elapsed time, not from counted ticks, so late ticks skip frames but do
    // not lengthen the turn. Halfway from 0 to 0.25, m_shown is 0.125, or 45 degrees.
    const double t = std::clamp(double(Clock::monotonicMs() - m_turnStart) / MemoryGridRun::turnMs, 0.0, 1.0);
    m_shown = m_turnFrom + (m_turnTo - m_turnFrom) * m_easing.valueForProgress(t);
    if (t >= 1) {
        // Lands on the exact target, free of rounding. The ticker stops before the update below,
        // so the last paint already draws the tiles directly.
        m_shown = m_turnTo;
        m_turnTicker->stop();
    }
    update();
}

double MemoryGridBoard::spacing() const
{
    return m_run.size() >= 6 ? 6 : 10;
}

// Tiles are numbered row by row, and the rectangle is that of the unturned grid. On a 420 px board
// the area is 361.2 px wide; with n = 4 and gaps of 10 a cell is (361.2 - 30) / 4 = 82.8, so tile
// 5, in column 1 and row 1, starts 92.8 px in from the area's left and top.
QRectF MemoryGridBoard::cellRect(int tile) const
{
    const int n = m_run.size();
    const QRectF area = square(gridBoardShare);
    const double gap = spacing();
    const double cell = (area.width() - gap * (n - 1)) / n;
    return QRectF(area.left() + (tile % n) * (cell + gap), area.top() + (tile / n) * (cell + gap), cell, cell);
}

QTransform MemoryGridBoard::rotationTransform() const
{
    const QPointF centre = square(gridBoardShare).center();
    QTransform transform;
    // QTransform applies the last call first: a point is moved so the centre is the origin,
    // turned, then moved back. Swapping the two translations would turn the grid about the wrong
    // point.
    transform.translate(centre.x(), centre.y());
    transform.rotate(m_shown * 360);
    transform.translate(-centre.x(), -centre.y());
    return transform;
}

QPolygonF MemoryGridBoard::tileShape(int tile) const
{
    return rotationTransform().map(QPolygonF(cellRect(tile)));
}

QPointF MemoryGridBoard::tileCentre(int tile) const
{
    return rotationTransform().map(cellRect(tile).center());
}

std::optional<int> MemoryGridBoard::tileAt(const QPointF &point) const
{
    // Turning the point back once is simpler than testing turned tiles, and a press during a turn
    // hits the tile seen under it. Gaps and the margin give nothing.
    const QPointF unrotated = rotationTransform().inverted().map(point);
    const int n = m_run.size();
    for (int tile = 0; tile < n * n; ++tile) {
        if (cellRect(tile).contains(unrotated))
            return tile;
    }
    return std::nullopt;
}

void MemoryGridBoard::mousePressEvent(QMouseEvent *event)
{
    if (const std::optional<int> tile = tileAt(event->position()))
        m_run.tap(*tile);
}

// Gives each tile one look, the first case that fits. Preview and twist come first and hide marks
// from taps; after them found wins over wrong, and a target not found shows only in feedback.
void MemoryGridBoard::refreshLooks()
{
    const int n = m_run.size();
    const QColor accent = QColor::fromRgba(gridAccent);
    const CellLook plain{AppColors::overlay(0.08), AppColors::overlay(0.14)};
    const GridPhase phase = m_run.phase();
    QList<CellLook> looks;
    looks.reserve(n * n);
    for (int tile = 0; tile < n * n; ++tile) {
        CellLook look = plain;
        if (phase == GridPhase::preview) {
            // The level is read only in a campaign, thanks to the short circuit. Outside a
            // campaign and in flash mode the whole pattern lights up together; in the other modes
            // only the tile given by lit() does.
            const bool allAtOnce = !m_run.isCampaign() || m_run.gridLevel()->mode == GridMode::flash;
            const bool lit = m_run.lit() == tile
                || (allAtOnce && (m_run.targetSet().contains(tile) || m_run.otherColourSet().contains(tile)));
            if (lit) {
                const QColor colour = m_run.pinkSet().contains(tile) ? QColor::fromRgba(gridPink) : accent;
                look = gridLitLook(colour, colour, MaterialIcons::bolt);
            }
        } else if (phase == GridPhase::twist) {
            if (m_run.isDecoyShowing() && m_run.decoySet().contains(tile))
                look = {QColor::fromRgba(gridOrange), QColor::fromRgba(gridOrange)};
        } else if (m_run.found().contains(tile)) {
            look = gridLitLook(QColor::fromRgba(0xFF059669), QColor::fromRgba(0xFF10B981), MaterialIcons::check);
        } else if (m_run.wrong().contains(tile) || m_run.outOfOrder() == tile) {
            look = {QColor::fromRgba(0xFFDC2626), QColor::fromRgba(0xFFEF4444), Qt::white, {}, MaterialIcons::close};
        } else if (phase == GridPhase::feedback && m_run.targetSet().contains(tile)) {
            QColor faded = accent;
            faded.setAlphaF(0.4f);
            look = {faded, accent};
        }
        looks.append(look);
    }
    m_looks->setLooks(looks);
}

// Outside a turn the tiles are drawn directly and the picture is released. During one, the direct
// path still serves until refreshTurnPicture has a picture to offer.
void MemoryGridBoard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!m_turnTicker->isActive())
        m_turnPicture = QImage();
    if (!m_turnTicker->isActive() || !refreshTurnPicture()) {
        painter.setTransform(rotationTransform());
        paintTiles(painter);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setTransform(rotationTransform());
    painter.drawImage(m_turnPictureAt, m_turnPicture);
}

// A turning grid repaints every frame. Qt's raster engine hands each large antialiased fill to its
// thread pool and waits for it, so tiles drawn one by one cost a hundred hand-offs a frame; drawn
// once, straight, the picture turns in one. While the looks still fade the tiles are drawn as
// usual: a picture would be drawn for one frame only.
bool MemoryGridBoard::refreshTurnPicture()
{
    QList<CellLook> looks;
    for (int tile = 0; tile < m_looks->count(); ++tile)
        looks.append(m_looks->shown(tile));
    // The 6 px margin takes in the 4 px glow and the outer half of the 2 px border; less would cut
    // them at the outer tiles.
    const QRectF covered = square(gridBoardShare).adjusted(-6, -6, 6, 6);
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (covered.size() * ratio).toSize();
    if (!m_turnPicture.isNull() && m_turnPicture.size() == pixels && looks == m_turnPictureLooks)
        return true;
    // The looks count as settled when they equal those of the previous check. They are stored
    // before the early return, or the next frame would have nothing current to compare with.
    const bool settled = looks == m_lastTurnLooks;
    m_lastTurnLooks = looks;
    if (!settled)
        return false;
    m_turnPicture = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    // The image is sized in device pixels; with the ratio set, the painter below still works in
    // the widget's own units.
    m_turnPicture.setDevicePixelRatio(ratio);
    m_turnPicture.fill(Qt::transparent);
    m_turnPictureAt = covered.topLeft();
    QPainter picture(&m_turnPicture);
    picture.setRenderHint(QPainter::Antialiasing);
    picture.translate(-covered.topLeft());
    paintTiles(picture);
    m_turnPictureLooks = looks;
    return true;
}

// Draws the straight grid; any rotation or offset must already be set on the painter.
void MemoryGridBoard::paintTiles(QPainter &painter) const
{
    const int n = m_run.size();
    const bool small = n >= 6;
    const double radius = small ? 10 : 14;
    const double iconSize = small ? 16 : 24;
    // The second bound guards the lookup in case the run's size and the stored looks differ.
    for (int tile = 0; tile < n * n && tile < m_looks->count(); ++tile) {
        const CellLook look = m_looks->shown(tile);
        const QRectF cell = cellRect(tile);
        if (look.glow.isValid() && look.glow.alpha() > 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(look.glow);
            // Drawn before the tile, which covers its middle. The radius grows by the same 4 px as
            // the rectangle, so the corners stay concentric.
            painter.drawRoundedRect(cell.adjusted(-4, -4, 4, 4), radius + 4, radius + 4);
        }
        painter.setPen(QPen(look.edge, 2));
        painter.setBrush(look.fill);
        painter.drawRoundedRect(cell, radius, radius);
        if (look.mark && look.ink.isValid() && look.ink.alpha() > 0)
            MaterialIcons::paint(painter, cell, look.mark, iconSize, look.ink);
    }
}
