#pragma once

#include <QWidget>

// The gate and daily-limit prompts of the blocking engine, over every page, dialog and sheet of
// the window. It follows the engine's prompt: none hides it; a prompt with the key of the one on
// screen keeps its view and running wait; any other key builds a fresh view.
class DesktopPromptLayer final : public QWidget
{
    Q_OBJECT

public:
    explicit DesktopPromptLayer(QWidget *parent = nullptr);

    QWidget *view() const { return m_view; }
    QString viewKey() const { return m_key; }

private:
    void refresh();

    QWidget *m_view = nullptr;
    QString m_key;
};
