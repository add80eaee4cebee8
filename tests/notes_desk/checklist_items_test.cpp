/*
 * Tests a checklist from its list of items up to the editor that shows it, and the conversion
 * between note text and checklist. The list keeps unchecked items ahead of checked ones, gives
 * each item an id of its own and holds at most maxItems; textsOf() flattens it so that order, text
 * and marks can be compared at once. The editor tests build real widgets and look at rows, parents
 * and painted pixels.
 */
#include "state/notes/checklist_items.h"
#include "state/notes/note_conversion.h"
#include "ui/app_colors.h"
#include "widgets/desk/desk.h"
#include "widgets/notes/checklist_editor.h"
#include "widgets/notes/checklist_item_field.h"
#include "widgets/notes/checklist_row.h"

#include <gtest/gtest.h>
#include <optional>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QSet>

namespace {

QStringList textsOf(const ChecklistItems &list)
{
    QStringList texts;
    for (const ChecklistItem &item : list.items())
        texts.append(item.text + (item.checked ? u" [x]"_qs : QString()));
    return texts;
}

ChecklistItems listOf(const QStringList &unchecked, const QStringList &checked = {})
{
    QList<ChecklistItem> items;
    for (const QString &text : unchecked)
        items.append(ChecklistItem::create(text));
    for (const QString &text : checked) {
        ChecklistItem item = ChecklistItem::create(text);
        item.checked = true;
        item.checkedAt = 1;
        items.append(item);
    }
    return ChecklistItems(items);
}

TEST(ChecklistItems, LineBreaksBecomeItemsAfterTheItem)
{
    // The pastes differ only in their line breaks. The first line replaces the empty item's text,
    // b and c follow it, blank lines vanish and c is trimmed; the focus goes to the last new item,
    // at index 3.
    for (const QString &paste : {u"a\nb\n\n  c  "_qs, u"a\rb\r\r  c  "_qs, u"a\r\nb\r\n\r\n  c  "_qs}) {
        ChecklistItems list = listOf({u"x"_qs, u""_qs, u"y"_qs});
        const QString id = list.items()[1].id;
        const ChecklistItems::Split split = list.applyText(id, paste);
        EXPECT_EQ(textsOf(list), (QStringList{u"x"_qs, u"a"_qs, u"b"_qs, u"c"_qs, u"y"_qs})) << paste.toStdString();
        EXPECT_EQ(split.focusId, list.items()[3].id);
        EXPECT_FALSE(split.capped);
    }
    ChecklistItems list = listOf({u"x"_qs});
    // A single break at the very end is not dropped like a blank line in a paste: it makes an
    // empty item and moves the focus there.
    const ChecklistItems::Split enter = list.applyText(list.items()[0].id, u"keep\n"_qs);
    EXPECT_EQ(textsOf(list), (QStringList{u"keep"_qs, QString()}));
    EXPECT_EQ(enter.focusId, list.items()[1].id);
}

TEST(ChecklistItems, NewItemsFromACheckedItemJoinTheUncheckedOnes)
{
    ChecklistItems list = listOf({u"a"_qs, u"b"_qs}, {u"done"_qs, u"also"_qs});
    const QString done = list.items()[2].id;
    // The checked item keeps the first line and its mark. The other two lines become new,
    // unchecked items, so they go to the end of the unchecked group and not below "done".
    list.applyText(done, u"done\nnew one\nnew two"_qs);
    EXPECT_EQ(
        textsOf(list), (QStringList{u"a"_qs, u"b"_qs, u"new one"_qs, u"new two"_qs, u"done [x]"_qs, u"also [x]"_qs}));
    list.insertAfter(done);
    EXPECT_EQ(textsOf(list)[4], QString());
    EXPECT_EQ(list.uncheckedCount(), 5);
}

TEST(ChecklistItems, TheCapHoldsForEveryWayOfAdding)
{
    QStringList many;
    for (int item = 0; item < 495; ++item)
        many.append(u"item %1"_qs.arg(item));
    ChecklistItems list = listOf(many);
    QStringList lines;
    for (int line = 0; line < 10; ++line)
        lines.append(u"line %1"_qs.arg(line));
    const ChecklistItems::Split split = list.applyText(list.items()[0].id, lines.join(u'\n'));
    EXPECT_TRUE(split.capped);
    EXPECT_EQ(list.size(), ChecklistItems::maxItems);
    EXPECT_EQ(list.items()[0].text, u"line 0"_qs);
    EXPECT_EQ(list.items()[5].text, u"line 5"_qs);
    EXPECT_FALSE(list.insertAfter(std::nullopt));

    QStringList tooMany;
    for (int item = 0; item < 600; ++item)
        tooMany.append(QString::number(item));
    // The constructor applies the cap as well, so a list loaded too long is cut.
    EXPECT_EQ(listOf(tooMany).size(), ChecklistItems::maxItems);
}

TEST(ChecklistItems, TickDeleteCheckedAndUndo)
{
    ChecklistItems list = listOf({u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs});
    // Each tick moves its item to the checked group, so the position is looked up afresh on every
    // pass. All three get the same time and stay in the order a, c, d.
    for (const QString &text : {u"a"_qs, u"c"_qs, u"d"_qs})
        list.setChecked(list.items()[list.indexOf(list.items()[textsOf(list).indexOf(text)].id)].id, true, 42);
    EXPECT_EQ(textsOf(list), (QStringList{u"b"_qs, u"a [x]"_qs, u"c [x]"_qs, u"d [x]"_qs}));
    EXPECT_EQ(list.items()[1].checkedAt, 42);
    // Unticking a clears its time and puts it last among the unchecked items, behind b, not back
    // in its old place.
    list.setChecked(list.items()[1].id, false, 50);
    EXPECT_EQ(textsOf(list), (QStringList{u"b"_qs, u"a"_qs, u"c [x]"_qs, u"d [x]"_qs}));
    EXPECT_FALSE(list.items()[1].checkedAt);
    const QList<ChecklistItem> removed = list.takeChecked();
    EXPECT_EQ(removed.size(), 2);
    EXPECT_EQ(textsOf(list), (QStringList{u"b"_qs, u"a"_qs}));
    list.restore(removed);
    EXPECT_EQ(textsOf(list), (QStringList{u"b"_qs, u"a"_qs, u"c [x]"_qs, u"d [x]"_qs}));
    // Only two items are unchecked, so target 5 stops at the end of that group: b moves behind a,
    // not in among the checked ones.
    list.reorderUnchecked(0, 5);
    EXPECT_EQ(textsOf(list), (QStringList{u"a"_qs, u"b"_qs, u"c [x]"_qs, u"d [x]"_qs}));
}

// Ids are drawn per millisecond with a short random part, so a long list made at once (a paste,
// a conversion, another device) can repeat one; every item must still be its own line.
TEST(ChecklistItems, RepeatedIdsAreRenewedSoEveryItemKeepsItsOwnLine)
{
    ChecklistItem first = ChecklistItem::create(u"first"_qs);
    // The copy carries the id along, which makes the duplicate. The earlier item keeps that id and
    // the later one gets a new one.
    ChecklistItem twin = first;
    twin.text = u"twin"_qs;
    ChecklistItems list({first, twin, ChecklistItem::create(u"other"_qs)});
    EXPECT_EQ(textsOf(list), (QStringList{u"first"_qs, u"twin"_qs, u"other"_qs}));
    EXPECT_EQ(list.items()[0].id, first.id);
    QSet<QString> ids;
    for (const ChecklistItem &item : list.items())
        ids.insert(item.id);
    EXPECT_EQ(ids.size(), 3);
    // An undone delete may bring back an id that a new item has taken meanwhile.
    list.restore({list.items()[0]});
    EXPECT_EQ(textsOf(list), (QStringList{u"first"_qs, u"twin"_qs, u"other"_qs, u"first"_qs}));
    EXPECT_NE(list.items()[3].id, list.items()[0].id);
}

TEST(ChecklistEditor, RepeatedIdsShowARowEachAndLeaveNoWindowBehind)
{
    ChecklistItem first = ChecklistItem::create(u"first"_qs);
    ChecklistItem twin = first;
    twin.text = u"twin"_qs;
    twin.checked = true;
    QList<ChecklistItem> reported;
    {
        // The editor lives in an inner block so that it is destroyed before the search for
        // leftover windows; reported stays outside, as the callback writes to it.
        ChecklistEditor editor(
            {first, twin}, [&](const QList<ChecklistItem> &items) { reported = items; }, nullptr, false);
        QStringList shown;
        // Rows are looked up by the ids the editor holds now, since the twin's no longer equals
        // the one passed in.
        for (const ChecklistItem &item : editor.current()) {
            ChecklistRow *row = editor.rowOf(item.id);
            ASSERT_TRUE(row);
            EXPECT_TRUE(editor.widget()->isAncestorOf(row));
            shown.append(row->field()->toPlainText());
        }
        EXPECT_EQ(shown, (QStringList{u"first"_qs, u"twin"_qs}));
        editor.rowOf(editor.current()[1].id)->checkBox()->click();
        ASSERT_EQ(reported.size(), 2);
        EXPECT_FALSE(reported[0].checked);
        EXPECT_FALSE(reported[1].checked);
    }
    // A widget without a parent counts as top-level, so a row that the editor made but neither
    // placed nor deleted would turn up here.
    for (QWidget *window : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<ChecklistRow *>(window)) << "a row was left without a parent";
}

// Whether a pixel of the widget's picture is the colour, give or take the rounding of blending.
bool drawsColour(QWidget *widget, const QColor &colour)
{
    const QImage image = widget->grab().toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The three channel differences are added up: 4 + 4 + 3 = 11 still matches, 4 + 4 + 4
            // = 12 does not.
            if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green())
                    + std::abs(pixel.blue() - colour.blue())
                < 12)
                return true;
        }
    }
    return false;
}

// In both themes: the add row reads in grey, not in the items' colour, and a line sets the checked
// items' header apart while there is one.
TEST(ChecklistEditor, AGreyAddRowAndALineAboveTheCheckedItems)
{
    ChecklistItem open = ChecklistItem::create(u"open"_qs);
    ChecklistItem done = ChecklistItem::create(u"done"_qs);
    done.checked = true;
    for (const bool dark : {true, false}) {
        AppColors::setDark(dark);
        ChecklistEditor editor(
            {open, done}, [](const QList<ChecklistItem> &) {}, nullptr, false);
        editor.resize(400, 400);
        editor.show();
        QApplication::processEvents();
        auto *add = editor.findChild<QWidget *>(u"checklist_add"_qs);
        EXPECT_TRUE(drawsColour(add, Desk::mutedText())) << dark;
        EXPECT_FALSE(drawsColour(add, Desk::text())) << dark;
        auto *divider = editor.findChild<QWidget *>(u"checklist_checked_divider"_qs);
        ASSERT_TRUE(divider->isVisible());
        EXPECT_EQ(divider->height(), 1);
        EXPECT_TRUE(drawsColour(divider, Desk::hairline())) << dark;
        const QWidget *header = editor.findChild<QWidget *>(u"checklist_checked_header"_qs);
        // The point one pixel below the divider's top is level with the header's top, so the line
        // sits right on the header with no gap.
        EXPECT_EQ(divider->mapTo(editor.widget(), QPoint(0, 1)).y(), header->mapTo(editor.widget(), QPoint()).y());
        editor.rowOf(done.id)->checkBox()->click();
        QApplication::processEvents();
        EXPECT_FALSE(divider->isVisible()) << "no checked items, no line";
    }
    AppColors::setDark(true);
}

TEST(ChecklistItems, CutNeverSplitsASurrogatePair)
{
    const QString face = u"😀"_qs;
    // The face takes two UTF-16 units, so the whole text is 4 long. A cut at 3 would fall inside
    // the pair and steps back to 2.
    EXPECT_EQ(ChecklistItems::cut(u"ab"_qs + face, 3), u"ab"_qs);
    EXPECT_EQ(ChecklistItems::cut(u"ab"_qs + face, 4), u"ab"_qs + face);
}

TEST(NoteConversion, LinesBecomeItemsWithTheirMarks)
{
    // The dash and the brackets are marks, not text, and the space after a bracket is optional.
    // Eggs is ticked, so it comes last although it stood before bread.
    const auto converted = NoteConversion::toChecklist(u"- milk\n\n[x] eggs\n[ ]bread"_qs, 99);
    const auto *items = std::get_if<QList<ChecklistItem>>(&converted);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 3);
    EXPECT_EQ((*items)[0].text, u"milk"_qs);
    EXPECT_EQ((*items)[1].text, u"bread"_qs);
    EXPECT_EQ((*items)[2].text, u"eggs"_qs);
    EXPECT_TRUE((*items)[2].checked);
    EXPECT_EQ((*items)[2].checkedAt, 99);
    EXPECT_FALSE((*items)[0].checked || (*items)[1].checked);
    // Going back to text drops the marks; the body passed along is trimmed and added after an
    // empty line.
    EXPECT_EQ(NoteConversion::toText(*items, u"  kept  "_qs), u"milk\nbread\neggs\n\nkept"_qs);
    EXPECT_TRUE(std::get<QList<ChecklistItem>>(NoteConversion::toChecklist(QString(), 0)).isEmpty());
}

// A conversion keeps every character of the body or leaves it as it is.
TEST(NoteConversion, LimitsRefuseInsteadOfCutting)
{
    using Refusal = NoteConversion::Refusal;
    const QString full(ChecklistItems::maxTextLength, u'a');
    const QString face = u"\U0001F600"_qs;
    QStringList many(501, u"line"_qs);
    struct Case
    {
        QString body;
        std::optional<Refusal> refusal;
    };
    // The string full is exactly at the limit. Putting the two-unit face in place of its last
    // character makes the line one unit too long, and it is refused, not cut. 501 lines are one
    // too many, while mid(1) leaves 500, and the blank lines joined between them do not count.
    const QList<Case> cases{
        {full, std::nullopt},
        {u"  - "_qs + full + u"  "_qs, std::nullopt}, // the mark and the outer spaces are not text
        {u"[x] "_qs + full, std::nullopt},
        {full + u'a', Refusal::lineTooLong},
        {u"short\n"_qs + full.left(full.size() - 1) + face, Refusal::lineTooLong},
        {u"- "_qs + full + u'a', Refusal::lineTooLong},
        {many.join(u'\n'), Refusal::tooManyLines},
        {many.mid(1).join(u"\n\n"_qs), std::nullopt},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.body.left(12).toStdString() + " of " + std::to_string(each.body.size()));
        const auto converted = NoteConversion::toChecklist(each.body, 0);
        if (each.refusal) {
            ASSERT_TRUE(std::holds_alternative<Refusal>(converted));
            EXPECT_EQ(std::get<Refusal>(converted), *each.refusal);
            continue;
        }
        const auto *items = std::get_if<QList<ChecklistItem>>(&converted);
        ASSERT_TRUE(items);
        qsizetype kept = 0;
        for (const ChecklistItem &item : *items)
            kept += item.text.size();
        // Counting characters shows that nothing was lost: a single item holds all of full, and
        // 500 lines of four letters add up to 2000.
        EXPECT_EQ(kept, items->size() == 1 ? full.size() : 500 * 4);
    }
}

} // namespace
