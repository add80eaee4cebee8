#pragma once

#include <QAbstractButton>

// One age group: its label and a round selection dot; checkable, one of a group.
class AgeOptionTile final : public QAbstractButton
{
    Q_OBJECT

public:
    AgeOptionTile(const QString &label, QWidget *parent = nullptr);

    QSize sizeHint() const override { return QSize(300, 58); }

protected:
    void paintEvent(QPaintEvent *event) override;
};

// One goal: icon square, title over description, and a check box; checked when selected.
class GoalOptionTile final : public QAbstractButton
{
    Q_OBJECT

public:
    GoalOptionTile(char16_t icon, const QString &title, const QString &description, QWidget *parent = nullptr);

    QSize sizeHint() const override { return QSize(300, 76); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char16_t m_icon;
    QString m_description;
};

// Small rounded chips, wrapped and centred, 8 apart.
class ChipFlow final : public QWidget
{
    Q_OBJECT

public:
    explicit ChipFlow(QWidget *parent = nullptr);

    void setChips(const QStringList &chips);
    QStringList chips() const { return m_chips; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QRectF> layoutChips(double width) const;
    QStringList m_chips;
};
