#pragma once

#include <functional>
#include <QAbstractButton>
#include <QColor>

// One place the folder picker offers: an accent-tinted icon box and the name over at most two
// lines; a subfolder's row is indented behind an arrow, and the row of the place the items are now
// ends with a check and reads as selected to assistive tools. The whole row is one tap target.
class FolderPickerRow final : public QAbstractButton
{
    Q_OBJECT

public:
    struct Look
    {
        QString icon; // a glyph or a ligature name of the icon font
        std::function<QColor()> accent;
        bool indent = false;
        bool current = false;
    };

    FolderPickerRow(const QString &key, const QString &label, Look look, QWidget *parent = nullptr);

    QString label() const { return m_label; }
    bool isCurrent() const { return m_current; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    bool m_current;
};
