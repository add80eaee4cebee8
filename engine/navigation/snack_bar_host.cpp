#include "snack_bar_host.h"

#include "ui/app_colors.h"
#include "ui/fonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int margin = 16;
constexpr int maxWidth = 560;
} // namespace

SnackBarHost::SnackBarHost(QWidget *parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
{
    setObjectName(QStringLiteral("snack_bar"));
    m_label->setObjectName(QStringLiteral("snack_bar_text"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setFont(Fonts::text(14, 500));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->addWidget(m_label);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this]() { closeCurrent(SnackBarClosedReason::timeout); });
    hide();
}

SnackBarHost::~SnackBarHost()
{
    for (Entry &entry : m_queue)
        entry.completion->complete(std::any(SnackBarClosedReason::removed));
}

std::shared_ptr<Completion> SnackBarHost::enqueue(const SnackBar &bar)
{
    auto completion = std::make_shared<Completion>();
    m_queue.push_back({bar, completion});
    if (m_queue.size() == 1)
        showNext();
    return completion;
}

void SnackBarHost::hideCurrent()
{
    closeCurrent(SnackBarClosedReason::hidden);
}

QString SnackBarHost::currentText() const
{
    return m_queue.empty() ? QString() : m_queue.front().bar.text;
}

void SnackBarHost::closeCurrent(SnackBarClosedReason reason)
{
    if (m_queue.empty())
        return;
    m_timer.stop();
    const auto completion = m_queue.front().completion;
    m_queue.pop_front();
    completion->complete(std::any(reason));
    showNext();
}

void SnackBarHost::showNext()
{
    if (m_queue.empty()) {
        hide();
        return;
    }
    const SnackBar &bar = m_queue.front().bar;
    m_label->setText(bar.text);
    setAccessibleName(bar.text);
    QPalette palette = m_label->palette();
    palette.setColor(
        QPalette::WindowText, bar.background.isValid() ? QColor(Qt::white) : AppColors::pick(0xFF0F172A, 0xFFFFFFFF));
    m_label->setPalette(palette);
    place();
    show();
    raise();
    m_timer.start(bar.durationMs);
}

void SnackBarHost::place()
{
    const QWidget *host = parentWidget();
    const int width = qMin(maxWidth, host->width() - 2 * margin);
    const int height = qMax(48, m_label->heightForWidth(width - 32) + 28);
    setGeometry((host->width() - width) / 2, host->height() - margin - height, width, height);
}

void SnackBarHost::paintEvent(QPaintEvent *)
{
    if (m_queue.empty())
        return;
    const QColor given = m_queue.front().bar.background;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(path, given.isValid() ? given : AppColors::pick(0xFFE2E8F0, 0xFF1E293B));
}
