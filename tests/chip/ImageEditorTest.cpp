/*
 * Checks the editor that writes into a chip image and keeps an undo history of its steps. The
 * tests edit through the editor or behind its back through the image buffer, then compare bytes,
 * marks, notices to followers and the undo and redo state. Two things end the history: a notice
 * that the image was replaced or resized, and bytes found to differ from those the editor left.
 * The case loops restore the starting bytes before the next case, so that one case doesn't feed
 * another.
 */
#include "chip/ImageEditor.h"

#include "chip/HexPairs.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// An image with a chip memory of 64 bytes 00..3F, and its editor.
struct EditorFixture : testing::Test {
    ImageBuffer image;
    // Built on the image, so it has to be declared after it: members are constructed in order of
    // declaration and destroyed in reverse.
    ImageEditor editor{image};
    std::vector<ImageChange> told;

    EditorFixture() {
        load();
        // Following starts after the load, so told is empty when a test begins.
        image.follow([this](ImageChange change) { told.push_back(change); });
    }

    // As a file holding 00..3F would load.
    void load() {
        image.setSizeLimit(64);
        for (int i = 0; i < 64; ++i)
            image.bytes()[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
        // Saying replaced rather than changed ends the editor's history, which lets a test call
        // load() to start afresh.
        image.showReplaced();
    }

    std::string bytes(int first, int count) {
        return FormatHexPairs(
            image.bytes().subspan(static_cast<size_t>(first), static_cast<size_t>(count)));
    }
    std::string marks(int first, int count) {
        return FormatHexPairs(
            image.marks().subspan(static_cast<size_t>(first), static_cast<size_t>(count)));
    }
    // Takes the complete buffer, not just the 64 bytes in use, so a write past the size limit
    // shows up too.
    Bytes whole() { return Bytes(image.bytes().begin(), image.bytes().end()); }
};

} // namespace

TEST_F(EditorFixture, FillsARangeWithOneByteOrARepeatedPattern) {
    const struct {
        const char* name;
        // Both ends belong to the range: 0x10 to 0x13 is four bytes.
        ByteRange range;
        Bytes pattern;
        EditResult result;
        int first; // bytes shown from here
        const char* after;
    } cases[] = {
        {"one byte", {0x10, 0x13}, {0xAA}, EditResult::Done, 0x0F, "0F AA AA AA AA 14"},
        {"a pattern cut at the end",
         {0x10, 0x14},
         {0xDE, 0xAD},
         EditResult::Done,
         0x10,
         "DE AD DE AD DE 15"},
        {"a single address", {0x3F, 0x3F}, {0x01, 0x02}, EditResult::Done, 0x3E, "3E 01"},
        {"the whole memory", {0, 63}, {0x00}, EditResult::Done, 0x3E, "00 00"},
        {"the bytes it holds", {0x10, 0x11}, {0x10, 0x11}, EditResult::Unchanged, 0x10, "10 11"},
        {"past the memory", {0x3E, 0x40}, {0xAA}, EditResult::OutsideMemory, 0x3E, "3E 3F"},
        {"before the memory", {-1, 2}, {0xAA}, EditResult::OutsideMemory, 0, "00 01"},
        {"first after last", {0x12, 0x11}, {0xAA}, EditResult::Empty, 0x11, "11 12"},
        {"no pattern", {0x10, 0x11}, {}, EditResult::Empty, 0x10, "10 11"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes before = whole();
        const EditResult result = editor.fill(c.range, c.pattern);
        EXPECT_EQ(result, c.result);
        // Each byte shown takes three characters except the last, which has no blank after it: 17
        // characters give (17 + 1) / 3 = 6 bytes.
        EXPECT_EQ(bytes(c.first, static_cast<int>(std::string(c.after).size() + 1) / 3), c.after);
        EXPECT_EQ(editor.canUndo(), result == EditResult::Done);
        if (result != EditResult::Done) {
            EXPECT_EQ(whole(), before); // refused or idle: not a byte changed anywhere
        }
        while (editor.undo()) {
        }
        EXPECT_EQ(whole(), before);
        // Undoing leaves the steps open to redo; this drops them as well.
        editor.newHistory();
    }
}

TEST_F(EditorFixture, AWriteThatWouldRunPastTheMemoryChangesNothing) {
    const struct {
        const char* name;
        // Together with the length this must not overflow: INT_MAX plus two bytes has to come out
        // as outside, not wrap round to a negative end.
        int address;
        Bytes bytes;
        EditResult result;
    } cases[] = {
        {"inside", 0x10, {1, 2, 3}, EditResult::Done},
        {"up to the last byte", 0x3D, {1, 2, 3}, EditResult::Done},
        {"one byte past the end", 0x3E, {1, 2, 3}, EditResult::OutsideMemory},
        {"from the end", 0x40, {1}, EditResult::OutsideMemory},
        {"before the start", -1, {1, 2}, EditResult::OutsideMemory},
        {"far past the end", INT_MAX, {1, 2}, EditResult::OutsideMemory},
        {"longer than the memory", 0, Bytes(65, 0xAA), EditResult::OutsideMemory},
        {"nothing", 0x10, {}, EditResult::Empty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes before = whole();
        told.clear();
        EXPECT_EQ(editor.write(c.address, c.bytes), c.result);
        if (c.result == EditResult::Done) {
            // Holds for both Done cases because they write the same three bytes.
            EXPECT_EQ(bytes(c.address, 3), "01 02 03");
            EXPECT_EQ(told, std::vector{ImageChange::Contents});
            editor.undo();
        } else {
            // A refused or empty write is silent: no follower is told and no step is recorded.
            EXPECT_TRUE(told.empty());
            EXPECT_FALSE(editor.canUndo());
        }
        EXPECT_EQ(whole(), before);
    }
}

TEST_F(EditorFixture, UndoAndRedoWalkTheStepsBackAndForth) {
    using Act = std::function<void(ImageEditor&)>;
    const Act writeAA = [](ImageEditor& e) { e.write(1, Bytes{0xAA}); };
    const Act writeBB = [](ImageEditor& e) { e.write(2, Bytes{0xBB, 0xBB}); };
    const Act fill00 = [](ImageEditor& e) { e.fill({0, 3}, Bytes{0x00}); };
    const Act undo = [](ImageEditor& e) { e.undo(); };
    const Act redo = [](ImageEditor& e) { e.redo(); };
    struct Step {
        Act act;
        const char* after; // bytes 0..4
        bool canUndo;
        bool canRedo;
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"each step taken back in turn",
         {{writeAA, "00 AA 02 03 04", true, false},
          {writeBB, "00 AA BB BB 04", true, false},
          {fill00, "00 00 00 00 04", true, false},
          {undo, "00 AA BB BB 04", true, true},
          {undo, "00 AA 02 03 04", true, true},
          {redo, "00 AA BB BB 04", true, true},
          {redo, "00 00 00 00 04", true, false},
          {redo, "00 00 00 00 04", true, false}}},
        {"undo past the first step does nothing",
         {{writeAA, "00 AA 02 03 04", true, false},
          {undo, "00 01 02 03 04", false, true},
          {undo, "00 01 02 03 04", false, true},
          {redo, "00 AA 02 03 04", true, false}}},
        {"a new edit drops what was undone",
         {{writeAA, "00 AA 02 03 04", true, false},
          {writeBB, "00 AA BB BB 04", true, false},
          {undo, "00 AA 02 03 04", true, true},
          {fill00, "00 00 00 00 04", true, false},
          {redo, "00 00 00 00 04", true, false},
          {undo, "00 AA 02 03 04", true, true},
          {undo, "00 01 02 03 04", false, true}}},
        {"an edit that changes nothing is no step",
         {{writeAA, "00 AA 02 03 04", true, false},
          {undo, "00 01 02 03 04", false, true},
          {[](ImageEditor& e) { e.write(1, Bytes{0x01}); }, "00 01 02 03 04", false, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int n = 0;
        for (const Step& step : c.steps) {
            // Acts drop the editor's return value, so a redo with nothing left shows only as
            // unchanged bytes and flags.
            step.act(editor);
            EXPECT_EQ(bytes(0, 5), step.after) << "step " << n;
            EXPECT_EQ(editor.canUndo(), step.canUndo) << "step " << n;
            EXPECT_EQ(editor.canRedo(), step.canRedo) << "step " << n;
            ++n;
        }
        while (editor.undo()) {
        }
        EXPECT_EQ(bytes(0, 5), "00 01 02 03 04");
        editor.newHistory();
    }
}

TEST_F(EditorFixture, UndoTellsTheRangeAndPutsBackTheRedMarksOfItsBytes) {
    image.marks()[2] = 0; // a compare found byte 2 different
    image.showChanged();
    editor.write(1, Bytes{0xAA, 0xBB, 0xCC});
    EXPECT_EQ(marks(0, 5), "01 01 00 01 01"); // an edit leaves the marks as they are

    // A compare after the edit marks other bytes; undo brings back those of before the edit,
    // redo those the compare left.
    image.marks()[2] = 1;
    image.marks()[3] = 0;
    image.showChanged();
    EXPECT_TRUE(editor.canUndo()); // the compare changed no byte

    told.clear();
    EXPECT_EQ(editor.undo(), (ByteRange{1, 3}));
    EXPECT_EQ(bytes(0, 5), "00 01 02 03 04");
    EXPECT_EQ(marks(0, 5), "01 01 00 01 01");
    EXPECT_EQ(editor.redo(), (ByteRange{1, 3}));
    EXPECT_EQ(bytes(0, 5), "00 AA BB CC 04");
    EXPECT_EQ(marks(0, 5), "01 01 01 00 01");
    // One notice for each undo and redo, although bytes and marks both changed.
    EXPECT_EQ(told, (std::vector{ImageChange::Contents, ImageChange::Contents}));
    EXPECT_EQ(editor.undo(), (ByteRange{1, 3}));
    EXPECT_EQ(editor.undo(), std::nullopt);
}

TEST_F(EditorFixture, TheHistoryStartsAgainWhenTheImageIsNoLongerTheOneEdited) {
    const struct {
        const char* name;
        std::function<void(ImageBuffer&)> change;
        bool kept;
        bool toldAtOnce; // the history's listener hears of the end when it happens
    } cases[] = {
        {"a file loaded or the chip read", [](ImageBuffer& i) { i.showReplaced(); }, false, true},
        {"the same bytes loaded again", [](ImageBuffer& i) { i.showReplaced(); }, false, true},
        {"another chip, another size", [](ImageBuffer& i) { i.setSizeLimit(32); }, false, true},
        {"the same chip chosen again", [](ImageBuffer& i) { i.setSizeLimit(64); }, true, false},
        {"bytes changed by someone else",
         [](ImageBuffer& i) {
             // The listener isn't called, yet canUndo answers false: the history is checked
             // against the bytes rather than ended by the notice.
             i.bytes()[40] = 0x55;
             i.showChanged();
         },
         false, false},
        {"a compare: the chip read in, the bytes put back, some marked",
         [](ImageBuffer& i) {
             // The bytes differ for a while and followers are told of it, but byte 1 is 0xAA
             // again, as the edit left it, when the editor is next asked.
             i.bytes()[1] = 0x77;
             i.showChanged();
             i.bytes()[1] = 0xAA;
             i.marks()[1] = 0;
             i.showChanged();
         },
         true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        load();
        editor.write(1, Bytes{0xAA});
        editor.write(2, Bytes{0xBB});
        // Two edits and one undo leave a step in each direction, so the loss of undo and of redo
        // can both be seen.
        editor.undo();
        int heard = 0;
        // Set only after the edits and the undo, so heard counts nothing but what the change
        // causes.
        editor.onHistoryChange([&] { ++heard; });
        c.change(image);
        EXPECT_EQ(editor.canUndo(), c.kept);
        EXPECT_EQ(editor.canRedo(), c.kept);
        // Read after canUndo and canRedo, so asking must not call the listener either.
        EXPECT_EQ(heard, c.toldAtOnce ? 1 : 0);
        if (c.kept) {
            EXPECT_EQ(editor.undo(), (ByteRange{1, 1}));
            EXPECT_EQ(bytes(1, 1), "01");
        } else {
            EXPECT_EQ(editor.undo(), std::nullopt);
        }
        // The callback refers to the local heard, which ends with this pass while the editor lives
        // on.
        editor.onHistoryChange(nullptr);
    }
}

TEST_F(EditorFixture, UndoNeverPutsOldBytesOverOnesChangedBehindItsBack) {
    editor.write(1, Bytes{0xAA});
    image.bytes()[1] = 0x77; // written by something that told nobody
    EXPECT_EQ(editor.undo(), std::nullopt);
    EXPECT_EQ(bytes(0, 3), "00 77 02");
    // The refused undo must not leave a step to redo.
    EXPECT_FALSE(editor.canRedo());
}

// Before its first step the editor keeps no copy of the image: that step starts from the bytes
// as they are then, whoever changed them before, told or not.
TEST_F(EditorFixture, TheFirstStepStartsFromTheBytesAsTheyAreThen) {
    image.bytes()[1] = 0x77; // told nobody
    image.bytes()[3] = 0x55;
    image.showChanged();
    editor.write(2, Bytes{0xAA});
    EXPECT_TRUE(editor.canUndo());
    EXPECT_EQ(editor.undo(), (ByteRange{2, 2}));
    // Only byte 2 goes back; the 0x77 and 0x55 written before the step are part of its starting
    // point and stay.
    EXPECT_EQ(bytes(0, 4), "00 77 02 55");
    EXPECT_EQ(editor.redo(), (ByteRange{2, 2}));
    EXPECT_EQ(bytes(0, 4), "00 77 AA 55");

    // A new history (a file loaded) ends the steps; the next step starts anew.
    load();
    EXPECT_FALSE(editor.canUndo());
    // load() put 05 here; the step at 6 has to take this untold byte as its starting state, or
    // undo would find a foreign byte and refuse.
    image.bytes()[5] = 0x66;
    editor.write(6, Bytes{0xBB});
    EXPECT_EQ(editor.undo(), (ByteRange{6, 6}));
    EXPECT_EQ(bytes(4, 3), "04 66 06");
}

TEST(ImageEditor, KeepsTheLatestStepsThatFitItsHistory) {
    ImageBuffer image;
    image.setSizeLimit(4096);
    // Room for about three whole-memory fills.
    ImageEditor editor(image, 3 * (2 * 4096 + 200));
    // Each value differs from the last, since a fill that changes nothing would be no step.
    for (uint8_t value = 1; value <= 5; ++value)
        editor.fill({0, 4095}, Bytes{value});
    int undone = 0;
    while (editor.undo())
        ++undone;
    // A fill is reckoned at twice its 4096 bytes plus some overhead, so 3 * 8392 = 25176 holds
    // three. Of five fills the oldest two drop out, and undoing 5, 4 and 3 leaves the value 2.
    EXPECT_EQ(undone, 3);
    EXPECT_EQ(image.bytes()[0], 2);

    // The step just made stays, whatever it costs.
    ImageEditor tiny(image, 1);
    tiny.fill({0, 4095}, Bytes{0x42});
    tiny.fill({0, 4095}, Bytes{0x43});
    EXPECT_TRUE(tiny.undo());
    EXPECT_EQ(image.bytes()[4095], 0x42);
    // The first tiny step went when the second came in, so 0x42 can't be taken back.
    EXPECT_FALSE(tiny.canUndo());
}
