/*
 * Checks the picker that DesktopFileHandsKit opens, from the first picture of it to the answer it
 * gives. The test opens it in each theme, finds it in the window's top content, compares pixels of
 * a window grab with the theme's fill and then cancels it; a last round types a path and expects
 * that path back. The answer comes through a callback that writes to a local variable, so each
 * round waits for it before going on. The theme is shared state and is set back to dark after the
 * loop.
 */
#include "notes_screens_fixture.h"

#include "desktop/desktop_file_hands.h"
#include "notes_files.h"
#include "platform/phone_notes_stand_in.h"
#include "screenshots.h"
#include "ui/app_colors.h"
#include "ui/app_theme.h"

#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using ImportPickerTest = NotesScreensTest;

// The phone form's file picker opens inside the program's window, as one of its dialogs, and is
// drawn with it from the start, in the theme in force; Cancel answers none, a chosen file its path.
TEST_F(ImportPickerTest, OpensAsADialogOfTheWindowDrawnAtOnce)
{
    const QString picked = tempDir() + u"/lecture.pdf"_s;
    notes_files::write(picked, "%PDF-1.4 lecture");
    for (const bool dark : {true, false}) {
        AppColors::setDark(dark);
        settle();
        // The outer optional is empty until the callback has run, the inner one is empty when the
        // picker was cancelled. With a single layer, "no answer yet" and "cancelled" would look
        // the same to spinUntil.
        std::optional<std::optional<QStringList>> answer;
        DesktopFileHandsKit::make().chooseFiles([&](std::optional<QStringList> files) { answer = files; });
        auto *dialog = topContent() ? topContent()->findChild<QFileDialog *>(u"import_file_dialog"_s) : nullptr;
        ASSERT_TRUE(dialog) << "the picker is the dialog on top";
        EXPECT_EQ(topText(u"import_file_dialog_title"_s), u"Import files"_s);
        EXPECT_FALSE(dialog->isWindow()) << "no window of its own";
        EXPECT_EQ(dialog->window(), window.get());

        // Drawn at once: the first picture of the window shows the dialog's own fill and controls.
        const QImage shot = window->grab().toImage();
        const QRect area(dialog->mapTo(window.get(), QPoint()), dialog->size());
        ASSERT_TRUE(window->rect().contains(area));
        const QColor fill = AppTheme::current().palette().color(QPalette::Window);
        EXPECT_EQ(shot.pixelColor(area.topLeft() + QPoint(2, 2)), fill) << (dark ? "dark" : "light");
        EXPECT_EQ(shot.pixelColor(area.bottomLeft() + QPoint(2, -2)), fill) << (dark ? "dark" : "light");
        // A dialog that had painted only its background would give one colour here; text, icons
        // and borders with their smoothed edges bring many more. Sampling each third pixel both
        // ways is enough to tell the two apart.
        QSet<QRgb> colours;
        for (int y = area.top(); y <= area.bottom(); y += 3) {
            for (int x = area.left(); x <= area.right(); x += 3)
                colours.insert(shot.pixel(x, y));
        }
        EXPECT_GT(colours.size(), 20) << "the dialog shows its controls";
        saveScreenshot(*window, dark ? u"import_picker_dark"_s : u"import_picker_light"_s);

        QPushButton *cancel = nullptr;
        for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
            // Button texts can carry "&" as the mark of a shortcut key, so "&Cancel" must match as
            // well.
            if (button->text().remove(u'&') == u"Cancel"_s)
                cancel = button;
        }
        ASSERT_TRUE(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
        spinUntil([&] { return answer.has_value(); });
        EXPECT_EQ(*answer, std::nullopt);
        EXPECT_EQ(navigator->routes().size(), 1) << "the dialog closed";
    }
    AppColors::setDark(true);

    std::optional<std::optional<QStringList>> answer;
    DesktopFileHandsKit::make().chooseFiles([&](std::optional<QStringList> files) { answer = files; });
    auto *name = topContent()->findChild<QLineEdit *>(u"fileNameEdit"_s);
    ASSERT_TRUE(name);
    name->setFocus();
    QTest::keyClicks(name, picked);
    QTest::keyClick(name, Qt::Key_Return);
    spinUntil([&] { return answer.has_value(); });
    EXPECT_EQ(*answer, std::optional(QStringList{picked}));
}

} // namespace
