// The recent-files entries of the File menu.

#include "SimWindowFixture.h"
#include "app/FileRecentMenu.h"

namespace {

using Texts = std::vector<std::string>;

// Opens files through the main window and compares the File menu's block after the exit entry with
// the list kept in the program state. The list runs from newest to oldest and the menu shows it in
// that order, numbered so that the oldest is 0. The tests follow it from a loaded configuration
// through new, repeated and refused paths to the closing of the window, which clears the menu but
// not the list.
class RecentFiles : public SimWindowFixture {
protected:
    std::string openFlash(const std::string& name) { return openFlashHex(name, SmallHex); }
};

TEST_F(RecentFiles, EmptyListAddsNothingToTheMenuUntilTheFirstFlashOpen) {
    create();
    EXPECT_EQ(recentBlock(), Texts{});
    EXPECT_FALSE(state.PlacementPending);
    const std::string a = openFlash("a.hex");
    EXPECT_EQ(recentBlock(), (Texts{"-", "&0 " + a}));
}

TEST_F(RecentFiles, CaptionsAfterThreeOpensNumberFromTheBottom) {
    create();
    const std::string a = openFlash("a.hex");
    const std::string b = openFlash("b.hex");
    const std::string c = openFlash("c.hex");
    // An entry's number is the count of older entries below it, so a file keeps its number as long
    // as nothing falls out.
    EXPECT_EQ(recentBlock(), (Texts{"-", "&2 " + c, "&1 " + b, "&0 " + a}));
    EXPECT_EQ(state.RecentFiles, (Texts{c, b, a}));

    // Opening one of them again, from the dialog, reorders nothing.
    answerOpen(a, 2);
    open();
    EXPECT_EQ(state.RecentFiles, (Texts{c, b, a}));
    EXPECT_EQ(recentBlock(), (Texts{"-", "&2 " + c, "&1 " + b, "&0 " + a}));
}

TEST_F(RecentFiles, SeventhFileTakesTheTopAndTheOldestFallsOut) {
    create();
    Texts paths;
    for (const char* name : {"a.hex", "b.hex", "c.hex", "d.hex", "e.hex", "f.hex"})
        paths.push_back(openFlash(name));
    const std::string g = openFlash("g.hex");
    // Six entries are the limit: a.hex drops off the end, and each one left moves down a number,
    // b.hex from 1 to 0.
    EXPECT_EQ(recentBlock(), (Texts{"-", "&5 " + g, "&4 " + paths[5], "&3 " + paths[4],
                                    "&2 " + paths[3], "&1 " + paths[2], "&0 " + paths[1]}));
    EXPECT_EQ(state.RecentFiles.size(), 6u);
    EXPECT_EQ(state.RecentFiles.front(), g);
}

TEST_F(RecentFiles, PathDifferingOnlyInCaseAddsNothing) {
    create();
    const std::string lower = openFlash("prog.hex");
    const std::string upper = openFlash("PROG.HEX");
    // The paths differ as strings, so it is the comparison ignoring case that keeps the second one
    // out; the first spelling stays in the menu.
    EXPECT_NE(lower, upper);
    EXPECT_EQ(state.FlashFileName, upper); // it was opened all the same
    EXPECT_EQ(recentBlock(), (Texts{"-", "&0 " + lower}));
}

TEST_F(RecentFiles, PathWithALineBreakNeverEntersTheList) {
    create();
    // Split at its line breaks, this name contains lines shaped like a section header and a
    // setting, which a list stored as text lines could not tell from real ones.
    const std::string forged = openFlash("a\n[Options]\nPort=COM9\n.hex");
    EXPECT_EQ(state.FlashFileName, forged); // the file itself opens
    EXPECT_TRUE(state.RecentFiles.empty());
    EXPECT_EQ(recentBlock(), Texts{});
}

TEST_F(RecentFiles, ConfiguredListBecomesTheMenuAtCreation) {
    // The hook must be set before create(), because the window loads its configuration while it is
    // being built.
    services.onLoad = [](ProgramState& s) { s.RecentFiles = {"/w/new.hex", "/w/old.bin"}; };
    create();
    EXPECT_EQ(recentBlock(), (Texts{"-", "&1 /w/new.hex", "&0 /w/old.bin"}));
    EXPECT_TRUE(state.PlacementPending);
    // A later open goes on from there.
    const std::string a = openFlash("a.hex");
    EXPECT_EQ(recentBlock(), (Texts{"-", "&2 " + a, "&1 /w/new.hex", "&0 /w/old.bin"}));
}

TEST_F(RecentFiles, EntryLoadsIntoTheFlashBufferWhateverTabIsShown) {
    const std::string hexFile = dir.write("prog.hex", SmallHex);
    services.onLoad = [&](ProgramState& s) { s.RecentFiles = {hexFile}; };
    create();
    // Row 7 is the AT90S2313, which has an EEPROM, so tab 1 shows a real second buffer that the
    // load could hit by mistake.
    chooseChip(7);
    chooseTab(1);
    // The filler 33 is neither FF nor a byte of the file, so any stray write or clearing would
    // show.
    std::ranges::fill(eepromBytes(), uint8_t{0x33});
    const std::vector<uint8_t> eepromBefore(eepromBytes().begin(), eepromBytes().end());

    recentEntry(0)->trigger();
    EXPECT_EQ(flashBytes()[0], 0x02);
    // The file ends after three bytes, so address 3 reads as erased.
    EXPECT_EQ(flashBytes()[3], 0xFF);
    EXPECT_EQ(std::vector<uint8_t>(eepromBytes().begin(), eepromBytes().end()), eepromBefore);
    EXPECT_EQ(title(), "Программатор AT89C51/52/55 - " + hexFile);
    EXPECT_EQ(state.FlashFileName, hexFile);
    // The kind is set without a dialog filter to tell it, as no dialog is opened here.
    EXPECT_EQ(state.FileKind, fkHex);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(state.RecentFiles, Texts{hexFile});
}

TEST_F(RecentFiles, ClosingTheWindowTakesTheEntriesOut) {
    create();
    openFlash("a.hex");
    form->close();
    // findChild is called directly because the fixture's find() fails the test when nothing is
    // found.
    EXPECT_EQ(form->findChild<QAction*>("RecentSeparator"), nullptr);
    EXPECT_EQ(form->findChild<QAction*>("RecentItem0"), nullptr);
    EXPECT_EQ(state.RecentFiles.size(), 1u); // the configuration has kept it
}

TEST(RecentMenuCaption, AmpersandInThePathIsShownNotTakenAsAccessKey) {
    EXPECT_EQ(RecentMenuCaption(3, "/w/a.hex"), "&3 /w/a.hex");
    // Qt shows a doubled ampersand as one; the single one before the number stays and makes the
    // digit the access key.
    EXPECT_EQ(RecentMenuCaption(0, "/w/R&D/a.hex"), "&0 /w/R&&D/a.hex");
}

} // namespace
