#pragma once

#include <QWidget>

class NoteDraftController;
class QGridLayout;
class QLabel;

// The foot of the note editor: a problem box after a failed save, the save status, a character
// count near the limit and the word count.
class NoteEditorFooter final : public QWidget
{
    Q_OBJECT

public:
    explicit NoteEditorFooter(const NoteDraftController &draft, QWidget *parent = nullptr);

    void refresh(bool stored, int bodyLength, int words, bool isText);
    QString statusText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The counts stand beside the status while both fit the width, else on a line below it.
    void placeCounts();

    const NoteDraftController &m_draft;
    QWidget *m_problemBox;
    QLabel *m_problem;
    QLabel *m_status;
    QLabel *m_statusIcon;
    QLabel *m_characters;
    QLabel *m_words;
    QWidget *m_counts;
    QGridLayout *m_row;
    bool m_countsBeside = false;
};
