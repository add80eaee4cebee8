/*
 * Shows a centred notice in place of a file's content and offers a ready-made button that hands
 * the file to another app. The constructor builds the whole column inside a scroll area;
 * afterwards the getters read the texts back from the widgets that show them, so no second copy
 * has to be kept in step. The button is made by a static method, so a viewer can create it first
 * and pass it in among the actions.
 */
#include "screens/file_viewer/file_viewer_message.h"

#include "models/notes/vault_file.h"
#include "screens/file_viewer/file_viewer_glyphs.h"
#include "screens/file_viewer/file_viewer_screen.h"
#include "state/guarded_task.h"
#include "ui/app_colors.h"
#include "ui/fonts.h"
#include "widgets/accent.h"
#include "widgets/desk/desk_primary_button.h"
#include "widgets/icon_view.h"
#include "widgets/spaced_plain_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The colours are ARGB values, one for each theme. Plain text keeps a title with markup characters
// in it from being rendered as rich text.
QLabel *viewerMessageLabel(const QFont &font, QRgb dark, QRgb light)
{
    auto *label = new QLabel;
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, AppColors::pick(dark, light));
    label->setPalette(palette);
    return label;
}

} // namespace

FileViewerMessage::FileViewerMessage(char16_t icon, const QString &title, const QString &message,
    QList<QWidget *> actions, std::optional<QColor> accent, QWidget *parent)
    : QWidget(parent)
    , m_icon(icon)
    , m_accent(accent)
    , m_title(viewerMessageLabel(Fonts::text(17, 800), 0xFFFFFFFF, 0xFF0F172A))
    , m_message(new SpacedPlainText(message, Fonts::text(14), 1.4, Qt::AlignHCenter, false))
{
    setObjectName(QStringLiteral("file_viewer_message"));
    m_title->setObjectName(QStringLiteral("file_viewer_message_title"));
    m_title->setText(title);
    m_message->setObjectName(QStringLiteral("file_viewer_message_text"));
    m_message->setTextColor(AppColors::pick(0xFF94A3B8, 0xFF64748B));

    // The scrolled content is at least as tall as the viewport, so the stretches keep short
    // content centred.
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);
    column->addStretch(1);
    // iconColor reads m_accent, which the initializer list has already set by now.
    auto *iconView = new IconView(icon, 48, iconColor());
    iconView->setObjectName(QStringLiteral("file_viewer_message_icon"));
    column->addWidget(iconView, 0, Qt::AlignHCenter);
    column->addSpacing(14);
    column->addWidget(m_title);
    m_message->setVisible(!message.isEmpty());
    // The column's own spacing is 0, so each gap is added by hand. Without a message this one is
    // left out, and the actions follow the title after 18 instead of after 8, the text and 18.
    if (!message.isEmpty())
        column->addSpacing(8);
    column->addWidget(m_message);
    if (!actions.isEmpty()) {
        column->addSpacing(18);
        auto *row = new QHBoxLayout;
        row->setSpacing(8);
        // Equal stretches on both sides keep the buttons centred as a group. The layout also makes
        // them children of the scrolled content, which then owns them.
        row->addStretch(1);
        for (QWidget *action : actions)
            row->addWidget(action);
        row->addStretch(1);
        column->addLayout(row);
    }
    column->addStretch(1);

    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    // Must follow setWidget, which turns the content's background fill on.
    content->setAutoFillBackground(false);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
}

QColor FileViewerMessage::iconColor() const
{
    // An accent given by the caller is used in both themes; only the fallback grey depends on the
    // theme.
    return m_accent.value_or(AppColors::pick(0xFF94A3B8, 0xFF64748B));
}

QString FileViewerMessage::title() const
{
    return m_title->text();
}

QString FileViewerMessage::message() const
{
    return m_message->text();
}

QWidget *FileViewerMessage::openElsewhereButton(QWidget *context, NotesService &service, const VaultFile &file)
{
    auto *button = new DeskPrimaryButton(
        QStringLiteral("Open in another app"), FileViewerGlyph::openInNew,
        [host = QPointer<QWidget>(context), &service, file] {
            guarded(FileViewerScreen::openExternally(host, service, file), QStringLiteral("[FileViewer] open: "));
        },
        std::nullopt, 44, QColor::fromRgba(Accent::blue));
    button->setObjectName(QStringLiteral("file_viewer_open_elsewhere"));
    return button;
}
