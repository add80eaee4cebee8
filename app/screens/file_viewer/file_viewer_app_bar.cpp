/*
 * Builds a file viewer's bar: back, the file's name, the page's own controls, share and a menu
 * button. Share and the two fixed menu entries go to FileViewerScreen, while the page's extra
 * entries run their own callbacks. Sharing and the menu are coroutines that a press starts through
 * guarded, without waiting for them to end. The bar works on its own copy of the file record,
 * taken when it is built.
 */
#include "models/notes/vault_file.h"
#include "navigation/navigator.h"
#include "navigation/popup_menu.h"
#include "screens/file_viewer/file_viewer_glyphs.h"
#include "screens/file_viewer/file_viewer_screen.h"
#include "state/guarded_task.h"
#include "ui/fonts.h"
#include "widgets/clamped_text.h"
#include "widgets/desk/desk.h"
#include "widgets/glyph_button.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>

namespace {

// Flat: it keeps its colour when content scrolls under it.
class FileViewerAppBar final : public QWidget
{
public:
    // The row takes the leading controls as children and places them between the title and Share.
    // The service is kept by reference, so it must outlive the bar.
    FileViewerAppBar(QWidget *context, NotesService &service, VaultFile file, QList<QWidget *> leading,
        QList<FileViewerMenuEntry> extra)
        : m_context(context)
        , m_service(service)
        , m_file(std::move(file))
        , m_extra(std::move(extra))
    {
        setObjectName(QStringLiteral("file_viewer_bar"));
        setFixedHeight(56);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(4, 0, 8, 0);
        row->setSpacing(4);
        auto *back = new GlyphButton(
            FileViewerGlyph::arrowBack, QStringLiteral("Back"), [this] { closePage(); }, 44);
        back->setObjectName(QStringLiteral("file_viewer_back"));
        row->addWidget(back);
        auto *title = new ClampedText(m_file.displayName, 1, Fonts::text(18, 700), &Desk::text);
        title->setObjectName(QStringLiteral("file_viewer_title"));
        // Only the title stretches, so it takes the width the buttons leave and keeps them at the
        // right edge.
        row->addWidget(title, 1, Qt::AlignVCenter);
        for (QWidget *control : leading)
            row->addWidget(control);
        auto *share = new GlyphButton(
            FileViewerGlyph::share, QStringLiteral("Share"),
            [this] {
                guarded(
                    FileViewerScreen::shareFile(m_context, m_service, m_file), QStringLiteral("[FileViewer] share: "));
            },
            44);
        share->setObjectName(QStringLiteral("file_viewer_share"));
        row->addWidget(share);
        m_more = new GlyphButton(
            FileViewerGlyph::moreVert, QStringLiteral("More options"),
            [this] { guarded(openMenu(), QStringLiteral("[FileViewer] menu: ")); }, 44);
        m_more->setObjectName(QStringLiteral("file_viewer_more"));
        row->addWidget(m_more);
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Desk::surface()); }

private:
    // Removes the route that holds this bar instead of popping the top one, so nothing else on the
    // stack is closed in its place. Without a navigator or a route, a press does nothing.
    void closePage()
    {
        Navigator *navigator = Navigator::of(this);
        if (Route *route = navigator ? navigator->routeOf(this) : nullptr)
            navigator->removeRoute(route);
    }

    QCoro::Task<void> openMenu()
    {
        const int extraCount = static_cast<int>(m_extra.size());
        QList<MenuItem> items;
        // Ids run on from the extras: with two of them, they get 0 and 1, "Open in another app"
        // gets 2 and "File info" gets 3. The branches after the choice rely on this numbering.
        for (int index = 0; index < extraCount; ++index) {
            MenuItem item{index, m_extra[index].label, m_extra[index].icon};
            item.key = QStringLiteral("file_viewer_menu_extra_") + QString::number(index);
            items.append(item);
        }
        MenuItem openElsewhere{extraCount, QStringLiteral("Open in another app"), FileViewerGlyph::openInNew};
        openElsewhere.key = QStringLiteral("file_viewer_menu_open");
        MenuItem info{extraCount + 1, QStringLiteral("File info"), FileViewerGlyph::info};
        info.key = QStringLiteral("file_viewer_menu_info");
        items << openElsewhere << info;

        // The bar can be destroyed while the menu is open, so members may be read after the wait
        // only if self is still set. A menu closed without a choice ends here too.
        QPointer<FileViewerAppBar> self(this);
        auto choosing = PopupMenu::showUnder<int>(m_more, items, QStringLiteral("file_viewer_menu"));
        const std::optional<int> chosen = co_await std::move(choosing);
        if (!self || !chosen)
            co_return;
        if (*chosen < extraCount) {
            // An entry may carry no action; choosing it then does nothing more.
            if (m_extra[*chosen].action)
                m_extra[*chosen].action();
        } else if (*chosen == extraCount) {
            auto opening = FileViewerScreen::openExternally(m_context, m_service, m_file);
            co_await std::move(opening);
        } else {
            auto showing = FileViewerScreen::showInfo(m_context, m_file);
            co_await std::move(showing);
        }
    }

    QPointer<QWidget> m_context;
    NotesService &m_service;
    VaultFile m_file;
    QList<FileViewerMenuEntry> m_extra;
    GlyphButton *m_more = nullptr;
};

} // namespace

QWidget *FileViewerScreen::appBar(QWidget *context, NotesService &service, const VaultFile &file,
    QList<QWidget *> leading, QList<FileViewerMenuEntry> extra)
{
    return new FileViewerAppBar(context, service, file, std::move(leading), std::move(extra));
}
