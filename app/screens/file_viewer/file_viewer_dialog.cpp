/*
 * Lays out a viewer dialog as a title, a scrolling body and a row of buttons, and reports the size
 * at which the body needs no scrolling. The constructor places everything but the buttons, which
 * setButtons adds to a row that already exists. Layout and sizeHint share the margin and gap
 * constants, because sizeHint adds up by hand what the layout uses.
 */
#include "screens/file_viewer/file_viewer_dialog.h"

#include "ui/app_colors.h"
#include "ui/fonts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int viewerDialogWidth = 420;
constexpr int viewerDialogSide = 24;
constexpr int viewerDialogTop = 24;
constexpr int viewerDialogBottom = 20;
constexpr int viewerDialogGap = 16;

} // namespace

FileViewerDialog::FileViewerDialog(const QString &title, QWidget *body, QWidget *parent)
    : DialogSurface(viewerDialogWidth, parent)
    , m_body(body)
    , m_scroll(new QScrollArea)
    , m_buttons(new QWidget)
{
    auto *heading = new QLabel(title);
    heading->setObjectName(QStringLiteral("file_viewer_dialog_title"));
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    heading->setFont(Fonts::text(18, 800));
    QPalette palette = heading->palette();
    palette.setColor(QPalette::WindowText, AppColors::pick(0xFFFFFFFF, 0xFF0F172A));
    heading->setPalette(palette);
    m_heading = heading;

    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // setWidget makes the scroll area own the body and turns on its background fill, so the fill
    // is switched off only afterwards; in the other order the body would cover what the dialog
    // paints.
    m_scroll->setWidget(body);
    m_scroll->viewport()->setAutoFillBackground(false);
    body->setAutoFillBackground(false);

    auto *row = new QHBoxLayout(m_buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    // The stretch comes first, so buttons appended later gather at the right in list order.
    row->addStretch(1);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(viewerDialogSide, viewerDialogTop, viewerDialogSide, viewerDialogBottom);
    column->setSpacing(viewerDialogGap);
    column->addWidget(m_heading);
    column->addWidget(m_scroll, 1);
    column->addWidget(m_buttons);
}

void FileViewerDialog::setButtons(const QList<QWidget *> &buttons)
{
    for (QWidget *button : buttons)
        m_buttons->layout()->addWidget(button);
}

// The whole body's height: the dialog layer cuts it to the window, and the body scrolls.
QSize FileViewerDialog::sizeHint() const
{
    // Wrapped text grows taller as it gets narrower, so heights are asked for at the width inside
    // the margins: 420 - 2 * 24 = 372. Margins and gaps add 24 + 16 + 16 + 20 = 76 to the three
    // parts.
    const int inner = viewerDialogWidth - 2 * viewerDialogSide;
    const auto heightAt = [inner](const QWidget *widget) {
        return widget->hasHeightForWidth() ? widget->heightForWidth(inner) : widget->sizeHint().height();
    };
    const int height = viewerDialogTop + heightAt(m_heading) + viewerDialogGap + heightAt(m_body) + viewerDialogGap
        + m_buttons->sizeHint().height() + viewerDialogBottom;
    return {viewerDialogWidth, height};
}
