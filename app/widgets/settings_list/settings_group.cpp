/*
 * Builds a titled card from ready-made rows: a header line over a GroupCard, which holds a
 * RowColumn that stacks the rows. The column paints the dividers into the gaps it leaves between
 * rows, while the card paints the fill and the border around it. Both repaint when AppColors
 * reports a change. The header's right side is settled in the constructor: either the given widget
 * or a caption label that setCaption can change later.
 */
#include "widgets/settings_list/settings_group.h"

#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "widgets/desk/desk.h"
#include "widgets/desk/desk_text_label.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr double groupRadius = 20;
constexpr int dividerIndent = 70;

// The rows one under the other, 1 apart, with the divider in each gap between two shown rows;
// masked to the card's inner rounded shape, so a row's press shade keeps to the corners.
class RowColumn final : public QWidget
{
public:
    explicit RowColumn(const QList<QWidget *> &rows)
        : m_layout(new QVBoxLayout(this))
    {
        m_layout->setContentsMargins(0, 0, 0, 0);
        // This gap is where paintEvent draws the divider; without it the rows would cover the
        // line.
        m_layout->setSpacing(1);
        for (QWidget *row : rows)
            m_layout->addWidget(row);
        connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), groupRadius - 1, groupRadius - 1);
        // The mask clips the child rows too; they paint over this widget and would otherwise fill
        // the corners.
        setMask(QRegion(shape.toFillPolygon().toPolygon()));
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QWidget *above = nullptr;
        for (int i = 0; i < m_layout->count(); ++i) {
            QWidget *row = m_layout->itemAt(i)->widget();
            if (!row || row->isHidden())
                continue;
            // bottom() is the last pixel line inside the row, so + 1 lands in the gap: a row at y
            // 0 with height 66 has bottom 65 and its divider at 66.
            if (above)
                painter.fillRect(
                    QRect(dividerIndent, above->geometry().bottom() + 1, width() - dividerIndent, 1), Desk::hairline());
            above = row;
        }
    }

private:
    QVBoxLayout *m_layout;
};

// The rounded card around the rows: the surface colour in a hairline border.
class GroupCard final : public QWidget
{
public:
    explicit GroupCard(QWidget *content)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(1, 1, 1, 1);
        layout->addWidget(content);
        connect(&AppColors::instance(), &AppColors::changed, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Desk::hairline(), 1));
        painter.setBrush(Desk::surface());
        // The half-pixel inset keeps the whole 1-wide stroke inside the widget; on the bare
        // rectangle its outer half would be cut off.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), groupRadius, groupRadius);
    }
};

} // namespace

SettingsGroup::SettingsGroup(const QString &title, const QList<QWidget *> &rows, std::optional<QString> caption,
    QWidget *headerTrailing, QWidget *parent)
    : QWidget(parent)
{
    auto *heading = new DeskTextLabel(title.toUpper(), Fonts::text(11, 900, 1.1), &Desk::mutedText);
    heading->setObjectName(u"settings_group_title"_s);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(4, 0, 0, 0);
    header->setSpacing(8);
    header->addWidget(heading, 1);
    // With a trailing widget m_caption stays null, and setCaption then does nothing.
    if (headerTrailing) {
        header->addWidget(headerTrailing);
    } else {
        m_caption = new DeskTextLabel(QString(), Fonts::text(11), &Desk::mutedText);
        m_caption->setObjectName(u"settings_group_caption"_s);
        header->addWidget(m_caption);
        setCaption(caption);
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addLayout(header);
    layout->addWidget(new GroupCard(new RowColumn(rows)));
}

void SettingsGroup::setCaption(const std::optional<QString> &caption)
{
    if (!m_caption)
        return;
    m_caption->setText(caption.value_or(QString()));
    // Only a missing caption hides the label; an empty string leaves it shown without text.
    m_caption->setVisible(caption.has_value());
}
