#include "notes_service_fixture.h"
#include "widgets/notes/folder_editor_sheet.h"

#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

class FolderEditorSheetTest : public NotesServiceTest
{
};

TEST_F(FolderEditorSheetTest, ASheetClosedWhileItSavesLeavesTheSaveToTheStore)
{
    // The sheet is gone before the store's write ends: the folder is saved all the same, and the
    // save's end touches nothing of the sheet (the sanitizer's watch).
    open();
    const NoteFolder existing = folder(u"Home"_s);
    for (const bool editing : {true, false}) {
        const QString name = editing ? u"Renamed"_s : u"Created"_s;
        auto *sheet = new FolderEditorSheet(*notes, editing ? std::optional(existing) : std::nullopt, std::nullopt);
        auto *field = sheet->findChild<QLineEdit *>(u"folder-name-field"_s);
        field->setText(name);
        sheet->findChild<QPushButton *>(u"folder_editor_save"_s)->click();
        delete sheet;
        awaitOk(notes->flush());
        bool stored = false;
        for (const NoteFolder &saved : notes->childrenOf(std::nullopt))
            stored = stored || saved.name == name;
        EXPECT_TRUE(stored) << name.toStdString();
    }
    reopen();
    EXPECT_EQ(notes->folderById(existing.id)->name, u"Renamed"_s);
}

} // namespace
