/*
 * Checks how embeddedScriptLines turns slot texts into script lines. Each slot is trimmed, blank
 * slots add nothing, and the rest is split on CR LF, a lone CR or a lone LF, with LF CR counting
 * as two breaks. Every case is also compared with assembleByWholeText, which re-splits the
 * accumulated text after each slot, so the two must agree.
 */
#include <gtest/gtest.h>

#include "common/QtPrinters.h"
#include "core/Text.h"
#include "script/Scripts.h"

namespace {

// The list as the run button builds it: the whole text re-cut once per non-blank slot.
QStringList assembleByWholeText(const QStringList& slotTexts) {
    QStringList list;
    for (const QString& slot : slotTexts) {
        const QString t = qv::trim(slot);
        // The text of the list so far is joined with the new trimmed slot and split again as a
        // whole.
        if (!t.isEmpty()) list = qv::splitListText(qv::listText(list) + t);
    }
    return list;
}

struct AssemblyCase {
    const char* name;
    QStringList slotTexts;
    QStringList expected;
};

void PrintTo(const AssemblyCase& c, std::ostream* os) {
    *os << c.name;
}

class AssemblyTest : public ::testing::TestWithParam<AssemblyCase> {};

TEST_P(AssemblyTest, GivesTheEntriesOfEachTrimmedSlotInOrder) {
    const auto& c = GetParam();
    EXPECT_EQ(qv::embeddedScriptLines(c.slotTexts), c.expected);
    EXPECT_EQ(qv::embeddedScriptLines(c.slotTexts), assembleByWholeText(c.slotTexts));
}

// Lines of separate slots never join, even when they form one statement. A NUL ends its own slot,
// dropping "c" but not the next slot. A no-break space is not trimmed.
INSTANTIATE_TEST_SUITE_P(
    Slots, AssemblyTest,
    ::testing::Values(
        AssemblyCase{"TwoLinesThenPaddedSlot", {"X;\r\nY", "  Z;  "}, {"X;", "Y", "Z;"}},
        AssemblyCase{"BlankSlotsAddNothing", {"", " \r\n\t ", "A;", "\n\n"}, {"A;"}},
        AssemblyCase{"AllEmpty", QStringList(99, QString()), {}},
        AssemblyCase{"LoneBreaksAndLfCr", {"a\rb\nc\n\rd"}, {"a", "b", "c", "", "d"}},
        AssemblyCase{"EmptyLinesInsideStay", {"a\r\n\r\nb"}, {"a", "", "b"}},
        AssemblyCase{"LinesOfTwoSlotsNeverJoin",
                     {"INSERT INTO T", "VALUES (1);"},
                     {"INSERT INTO T", "VALUES (1);"}},
        AssemblyCase{
            "NulEndsTheSlotOnly", {QString("a\nb") + QChar(0) + "c", "d"}, {"a", "b", "d"}},
        AssemblyCase{"OtherWhiteSpaceStays",
                     {QString(QChar(0x00A0)) + "x"},
                     {QString(QChar(0x00A0)) + "x"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
