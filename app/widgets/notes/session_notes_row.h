#pragma once

#include <functional>
#include <QPushButton>

class QLabel;

// One tap target of the session note cards: a blue icon, a bold title over a grey line, and a
// trailing glyph. Its key names the row; its labels are "<key>_title" and "<key>_subtitle".
class SessionNotesRow final : public QPushButton
{
    Q_OBJECT

public:
    SessionNotesRow(
        const QString &key, char16_t icon, char16_t trailing, std::function<void()> onTap, QWidget *parent = nullptr);

    void setTexts(const QString &title, const QString &subtitle);
    QString title() const;
    QString subtitle() const;

private:
    void applyColors();

    QLabel *m_title;
    QLabel *m_subtitle;
    QLabel *m_trailing;
};
