#pragma once

#include <functional>
#include <QAbstractButton>

class VorezController;

// When the next scheduled vorez starts, or an invitation to set one up. The whole card is one
// button that runs the embedding page's action. Its texts are read again at each refresh; the
// embedding page calls refresh when the controller notifies. The second line wraps onto two where
// the card is narrow, the card growing to hold them.
class NextVorezCard final : public QAbstractButton
{
    Q_OBJECT

public:
    // Read at each paint, so a page can follow the theme.
    struct Colors
    {
        std::function<QColor()> card;
        std::function<QColor()> border;
        std::function<QColor()> title;
        std::function<QColor()> muted;
    };

    NextVorezCard(
        const VorezController &controller, Colors colors, std::function<void()> onTap, QWidget *parent = nullptr);

    void refresh();

    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    char16_t glyph() const { return m_glyph; }
    // The second line as drawn at the card's width: at most two lines, the last cut with an ellipsis.
    QStringList subtitleLines() const { return subtitleLinesAt(width()); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList subtitleLinesAt(int width) const;

    const VorezController &m_controller;
    Colors m_colors;
    char16_t m_glyph = 0;
    QString m_title;
    QString m_subtitle;
};
