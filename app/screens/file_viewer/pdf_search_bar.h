#pragma once

#include <optional>
#include <QWidget>

class GlyphButton;
class QLabel;
class QLineEdit;
class PdfTextSearcher;

// The search bar that stands in for the top bar: close, the field, the match label and the
// previous and next arrows. It reports the field's changes; the screen runs the search.
class PdfSearchBar final : public QWidget
{
    Q_OBJECT

public:
    explicit PdfSearchBar(QWidget *parent = nullptr);

    // "" for a blank field or no searcher; "…" while running with nothing found yet; the count;
    // or the current match and the count, as "2/17"; the count followed by "+" where a page's
    // matches were cut, as "1/10000+".
    static QString matchLabel(const QString &fieldText, const PdfTextSearcher *searcher);

    QLineEdit *field() const { return m_field; }
    // Follows the searcher: the label and the arrows' enablement.
    void refresh(const PdfTextSearcher *searcher);

Q_SIGNALS:
    void textChanged(const QString &text);
    void submitted();
    void closeRequested();
    void previousRequested();
    void nextRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLineEdit *m_field;
    QLabel *m_label;
    GlyphButton *m_previous;
    GlyphButton *m_next;
};
