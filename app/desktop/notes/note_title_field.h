#pragma once

#include "widgets/notes/fitted_text_field.h"

#include <functional>

// The title of the note editor: large text that wraps onto more lines and grows with it, cut at
// its limit without splitting a surrogate pair. Enter moves on instead of breaking the line.
class NoteTitleField final : public FittedTextField
{
    Q_OBJECT

public:
    static constexpr int maxLength = 1000; // UTF-16 code units

    explicit NoteTitleField(std::function<void()> onEnter, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    void keepWithinLimit();

    std::function<void()> m_onEnter;
};
