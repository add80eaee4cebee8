#pragma once

#include <optional>
#include <QCoro/QCoroTask>
#include <QWidget>

class NativePlatformService;
class PermissionStepCard;
class QLabel;
class QPushButton;
class QScrollArea;
class SetupHeaderGlyph;
class SetupPrimaryButton;
class SetupProgressBar;

// The two-step sheet that sends the user to the settings pages for usage access and for display
// over other apps, reads both again whenever the app comes back to the foreground, and closes with
// true once both are on. Given a paused text it speaks of blocking being paused instead. Only its
// buttons close it.
class PermissionSetupSheet final : public QWidget
{
    Q_OBJECT

public:
    enum class Step { usage, overlay };

    static constexpr double maxHeightShare = 0.92;
    // The second read after a return that left the asked-for permission off.
    static constexpr int recheckDelayMs = 600;

    PermissionSetupSheet(NativePlatformService &native, bool usageOn, bool overlayOn,
        std::optional<QString> pausedText = std::nullopt, QWidget *parent = nullptr);

    bool usageOn() const { return m_usage; }
    bool overlayOn() const { return m_overlay; }
    bool stillOff() const { return m_stillOff; }
    std::optional<Step> pendingStep() const { return m_pendingStep; }
    QString title() const;
    QString subtitle() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool allOn() const { return m_usage && m_overlay; }
    // The step whose card is active: usage while it is off, then overlay while that is off.
    std::optional<Step> activeStep() const;
    void refresh();
    void primary();
    QCoro::Task<void> openSettings(Step step);
    QCoro::Task<void> recheck();

    NativePlatformService &m_native;
    std::optional<QString> m_pausedText;
    bool m_usage;
    bool m_overlay;
    std::optional<Step> m_pendingStep;
    bool m_stillOff = false;

    SetupHeaderGlyph *m_glyph;
    QLabel *m_title;
    QLabel *m_subtitle;
    SetupProgressBar *m_usageBar;
    SetupProgressBar *m_overlayBar;
    QScrollArea *m_scroll;
    QWidget *m_stillOffNote;
    QLabel *m_stillOffText;
    PermissionStepCard *m_usageCard;
    PermissionStepCard *m_overlayCard;
    SetupPrimaryButton *m_primary;
    QPushButton *m_notNow;
};
