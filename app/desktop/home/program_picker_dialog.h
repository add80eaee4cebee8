#pragma once

#include "models/app_info.h"
#include "widgets/dialog_surface.h"

#include <functional>
#include <QList>

class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class VorezController;
class PickerRow;

// Every program of the controller's list with a check box for its blocked mark and a search
// field. It follows the controller, so a newly marked program moves to the top at once.
class ProgramPickerDialog final : public DialogSurface
{
    Q_OBJECT

public:
    ProgramPickerDialog(
        VorezController &controller, std::function<void(const AppInfo &)> onToggle, QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_search; }
    // The programs listed now, in their order.
    QList<AppInfo> shownPrograms() const;
    bool noMatchShown() const;

    bool hasHeightForWidth() const override { return false; }
    QSize sizeHint() const override;

private:
    void refresh();

    VorezController &m_controller;
    std::function<void(const AppInfo &)> m_onToggle;
    QLineEdit *m_search;
    QLabel *m_noMatch;
    QVBoxLayout *m_rowsLayout;
    QScrollArea *m_scroll;
    QList<PickerRow *> m_rows;
    QList<AppInfo> m_shown;
};
