#pragma once

#include <QWidget>

class CellLookFades;
class QLineEdit;
struct CellLook;

// Six code boxes drawn over one see-through field that takes typing, paste and autofill. The
// field keeps digits only: other characters are dropped as they arrive and the text stops at six.
// A box's outline, fill and glow change over 150 ms on the engine's clock.
class AuthCodeBoxes final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int length = 6;

    AuthCodeBoxes(const QString &fieldKey, const QString &semanticLabel, QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }
    QString code() const;
    void clear();
    void setHasError(bool hasError);
    bool hasError() const { return m_hasError; }

    struct Box
    {
        bool filled = false;
        bool active = false;
    };
    Box box(int index) const;
    // The outline box `index` shows now, partway through a change.
    QColor shownOutline(int index) const;

    QSize sizeHint() const override { return QSize(6 * 48 + 50, 60); }

Q_SIGNALS:
    // After every change of the text, with the digits kept.
    void changed(const QString &code);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CellLook lookOf(int index) const;
    void restyle();

    QLineEdit *m_field;
    CellLookFades *m_looks;
    bool m_hasError = false;
};
