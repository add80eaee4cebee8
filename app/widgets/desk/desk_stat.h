#pragma once

#include <QWidget>

class TabularLabel;
class DeskTextLabel;

// A big number over a caption; the number keeps its width while it changes.
class DeskStat final : public QWidget
{
    Q_OBJECT

public:
    DeskStat(const QString &value, const QString &caption, double size, QWidget *parent = nullptr);

    void setValue(const QString &value);
    void setCaption(const QString &caption);
    QString value() const;
    QString caption() const;

private:
    void refreshColors();

    TabularLabel *m_value;
    DeskTextLabel *m_caption;
};
