#pragma once

#include <QAbstractButton>
#include <QList>
#include <QWidget>

class CustomButton;
class DurationCard;
class VorezController;

// The second page of the phone form's session setup: four preset lengths or a custom one. It
// stores nothing; the chosen minutes go on to the confirmation page.
class DurationScreen final : public QWidget
{
    Q_OBJECT

public:
    explicit DurationScreen(VorezController &controller, QWidget *parent = nullptr);

    int minutes() const { return m_minutes; }
    bool custom() const { return m_custom; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void choose(int minutes, bool custom);
    void pickCustom();
    void refresh();

    VorezController &m_controller;
    int m_minutes = 60;
    bool m_custom = false;
    QList<std::pair<int, DurationCard *>> m_presets;
    DurationCard *m_customCard = nullptr;
    CustomButton *m_continue = nullptr;
};

// One choice of the duration page: a glyph, a title over a subtitle and a mark at the end; the
// selected one has an accent border on an accent tint.
class DurationCard final : public QAbstractButton
{
    Q_OBJECT

public:
    DurationCard(char16_t glyph, bool radioMark, QWidget *parent = nullptr);

    void setTexts(const QString &title, const QString &subtitle);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QString subtitle() const { return m_subtitle; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char16_t m_glyph;
    bool m_radio;
    bool m_selected = false;
    QString m_subtitle;
};
