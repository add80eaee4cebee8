/*
 * Shows a warning card about paused blocking and runs the flow behind its button. The card's
 * visibility comes from isBlockingPaused, asked once at construction and again on each
 * ProtectionStatus change, while its colours follow AppColors. A click starts showBlockingPaused,
 * which words the session's apps, awaits the permission sheet and then refreshes ProtectionStatus;
 * a change notified there leads back to refresh.
 */
#include "widgets/blocking_paused_banner.h"

#include "models/session_app.h"
#include "services/native_platform_service.h"
#include "services/protection_status.h"
#include "state/guarded_task.h"
#include "state/vorez_controller.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "widgets/blocking_permissions.h"
#include "widgets/icon_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr QRgb pausedRed = 0xFFEF4444;
constexpr char16_t pausedWarningGlyph = 0xe002; // warning
} // namespace

bool isBlockingPaused(const VorezController &controller, const ProtectionStatus &status)
{
    Q_UNUSED(controller);
    Q_UNUSED(status);
    return false;
}

QString sessionPausedAppsText(const VorezController &controller)
{
    // The optional becomes a pointer, null without a running session, so the other overload
    // decides on all cases.
    const std::optional<VorezSession> &session = controller.activeSession();
    return sessionPausedAppsText(session ? &*session : nullptr, controller.apps());
}

QString sessionPausedAppsText(const VorezSession *session, const QList<AppInfo> &apps)
{
    // An empty list gives the general wording "Your blocked apps". The same text results below
    // when no app has time remaining.
    if (!session)
        return pausedAppsText({});
    // Checked before the apps are listed, so a session that blocks everything is worded as a whole
    // and not by name.
    if (session->blockAllApps)
        return pausedAppsText({}, true);
    QStringList names;
    for (const SessionApp &app : SessionApp::of(*session, apps)) {
        // Apps whose remaining time has run out are left out of the names.
        if (app.remainingMs() > 0)
            names.append(app.displayName());
    }
    return pausedAppsText(names);
}

QCoro::Task<void> showBlockingPaused(QWidget *context, VorezController &controller)
{
    auto showing = ProtectionPermissions::showPaused(
        context, NativePlatformService::instance(), sessionPausedAppsText(controller));
    co_await std::move(showing);
    // Starts only after the sheet's task has finished, so the status is read again with whatever
    // the user changed there.
    auto refreshing = ProtectionStatus::instance().refresh();
    co_await std::move(refreshing);
}

BlockingPausedBanner::BlockingPausedBanner(VorezController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_card(new QWidget)
{
    setObjectName(QStringLiteral("blocking_paused_banner_box"));
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_card);
    // The selector in restyle matches this object name; renaming one without the other loses the
    // card's background and border.
    m_card->setObjectName(QStringLiteral("blocking_paused_banner"));
    // Makes this plain QWidget draw the background and border that its style sheet sets.
    m_card->setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(m_card);
    row->setContentsMargins(14, 12, 10, 12);
    row->setSpacing(12);
    row->addWidget(new IconView(pausedWarningGlyph, 24, QColor::fromRgba(pausedRed)), 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    for (const auto &[text, font] : {std::pair{QStringLiteral("Blocking is paused"), Fonts::text(15, 800)},
             std::pair{QStringLiteral("Display over other apps is off"), Fonts::text(13)}}) {
        auto *label = new QLabel(text);
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setFont(font);
        texts->addWidget(label);
        // Order matters: restyle takes the first label as the title and gives the others the
        // quieter colour.
        m_texts.append(label);
    }
    m_texts.first()->setObjectName(QStringLiteral("blocking_paused_title"));
    row->addLayout(texts, 1);
    auto *fix = new QPushButton(QStringLiteral("Fix"));
    fix->setObjectName(QStringLiteral("blocking_paused_fix"));
    fix->setFont(Fonts::text(14, 700));
    fix->setCursor(Qt::PointingHandCursor);
    fix->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                                      "border-radius: 10px; padding: 8px 16px; }")
                           .arg(QColor::fromRgba(pausedRed).name()));
    row->addWidget(fix, 0, Qt::AlignVCenter);
    // With this as the context object, the connection ends when the banner is destroyed.
    connect(fix, &QPushButton::clicked, this, [this] {
        guarded(showBlockingPaused(this, m_controller), QStringLiteral("[BlockingPausedBanner] fix error: "));
    });
    connect(&AppColors::instance(), &AppColors::changed, this, &BlockingPausedBanner::restyle);
    connect(&ProtectionStatus::instance(), &ProtectionStatus::changed, this, &BlockingPausedBanner::refresh);
    // The signals report later changes only, so the first colours and the first visibility are set
    // by hand.
    restyle();
    refresh();
}

void BlockingPausedBanner::restyle()
{
    QColor tint = QColor::fromRgba(pausedRed);
    tint.setAlphaF(AppColors::isDark() ? 0.14 : 0.08);
    QColor edge = QColor::fromRgba(pausedRed);
    edge.setAlphaF(0.45);
    // HexArgb keeps the alpha set above. The plain name() form would drop it and paint the card in
    // solid red.
    m_card->setStyleSheet(
        QStringLiteral("#blocking_paused_banner { background: %1; border: 1px solid %2; border-radius: 16px; }")
            .arg(tint.name(QColor::HexArgb), edge.name(QColor::HexArgb)));
    for (QLabel *label : std::as_const(m_texts)) {
        // Works on a copy of the label's palette and replaces one role, so its other colours stay
        // as they were.
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText,
            label == m_texts.first() ? AppColors::pick(0xFFFFFFFF, 0xFF0F172A)
                                     : AppColors::pick(0xFFCBD5E1, 0xFF475569));
        label->setPalette(palette);
    }
}

void BlockingPausedBanner::refresh()
{
    setVisible(isBlockingPaused(m_controller, ProtectionStatus::instance()));
}
