#pragma once

#include <optional>
#include <QList>
#include <QWidget>

// The head of a desk page: title and subtitle at the left, the actions at the right end of the
// same run; on a narrow page the actions move under the title (12 below) and wrap, 10 apart.
class QLabel;

class DeskPageHeader final : public QWidget
{
    Q_OBJECT

public:
    DeskPageHeader(const QString &title, const std::optional<QString> &subtitle, const QList<QWidget *> &actions,
        QWidget *parent = nullptr);

    // A page whose title follows its data.
    void setTitle(const QString &title);
    // A page whose subtitle follows its data; only for a header made with a subtitle.
    void setSubtitle(const QString &subtitle);

    // Whether the actions share the title's run at this width.
    bool actionsBesideTitle(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Places the actions in runs inside the width from the origin; returns their height.
    int flowActions(int left, int top, int width, bool apply) const;
    int actionsWidth() const;
    // Wide enough for the title and the whole subtitle on one line each.
    int titleBlockWidth() const;
    void place();
    void keepHeightForWidth();
    // After a text change: the actions may move under the title or back beside it.
    void relayout();

    QWidget *m_titleBlock;
    QLabel *m_title;
    QLabel *m_subtitle = nullptr;
    QList<QWidget *> m_actions;
};
