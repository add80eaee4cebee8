#include "services/notes/notes_argument_error.h"
#include "services/notes/notes_state_error.h"
#include "services/notes/notes_storage_full_exception.h"
#include "widgets/notes/note_editing.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

template <typename Error> std::exception_ptr failureOf(Error error)
{
    return std::make_exception_ptr(std::move(error));
}

} // namespace

// The desktop footer, the editor screen and the quick note sheet all word a save failure by this
// one check, so a store or disk failure must never read as "too long".
TEST(NoteEditingTest, OnlyTheStoresArgumentErrorReadsAsTooLong)
{
    const struct
    {
        const char *what;
        std::exception_ptr error;
        bool tooLong;
    } cases[] = {
        {"no failure", std::exception_ptr(), false},
        {"the store's length check", failureOf(NotesArgumentError("This note is too long to save.")), true},
        {"a plain argument error", failureOf(std::invalid_argument("too long")), true},
        {"the store not ready", failureOf(NotesStateError("Notes are not loaded")), false},
        {"a full disk", failureOf(NotesStorageFullException(QStringLiteral("note_1"))), false},
        {"anything else", failureOf(std::runtime_error("disk gone")), false},
    };
    for (const auto &each : cases)
        EXPECT_EQ(NoteEditing::isTooLong(each.error), each.tooLong) << each.what;
}
