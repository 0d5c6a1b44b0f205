/*
 * Drives the recent files list through the main form: Flash opens add to it, and menu entries load
 * from it. The list in the state runs from newest to oldest, and the menu block is built from it
 * with a separator on top. A list from the configuration is supplied through services.onLoad,
 * which has to be set before create() because the form loads it while being created. The tests
 * then compare the menu, the state, the Flash buffer, the title and the recorded prompts.
 */
#include "FileRecentMenu.h"
#include "FileCommandsFixture.h"
#include "FileTexts.h"

#include <ostream>

namespace {

using Texts = std::vector<std::string>;

class RecentFiles : public FileCommandsFixture {
protected:
    // Returns the full path, which is what the list and the captions hold, so tests can compare
    // with it directly.
    std::string openFlash(const std::string& name) { return openFlashHex(name, SmallHex); }
};

TEST_F(RecentFiles, EmptyListAddsNothingToTheMenuUntilTheFirstFlashOpen) {
    create();
    // The separator belongs to the block: with no entries it is missing as well, and it arrives
    // with the first file.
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
    // The digit counts from the oldest entry, so with three files the newest has 2. A new file on
    // top therefore leaves the digits of the older ones alone until the list is full.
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
    // Six files fill the list. The paths are gathered oldest first, the reverse of the list, so
    // after the seventh open paths[0] is gone and paths[1] moves from digit 1 to digit 0.
    for (const char* name : {"a.hex", "b.hex", "c.hex", "d.hex", "e.hex", "f.hex"})
        paths.push_back(openFlash(name));
    const std::string g = openFlash("g.hex");
    EXPECT_EQ(recentBlock(), (Texts{"-", "&5 " + g, "&4 " + paths[5], "&3 " + paths[4],
                                    "&2 " + paths[3], "&1 " + paths[2], "&0 " + paths[1]}));
    EXPECT_EQ(state.RecentFiles.size(), 6u);
    EXPECT_EQ(state.RecentFiles.front(), g);
}

// The comparison with listed paths ignores letter case, and the spelling that came first stays.
TEST_F(RecentFiles, PathDifferingOnlyInCaseAddsNothing) {
    create();
    const std::string lower = openFlash("prog.hex");
    const std::string upper = openFlash("PROG.HEX");
    EXPECT_NE(lower, upper);
    EXPECT_EQ(state.FlashFileName, upper); // it was opened all the same
    EXPECT_EQ(recentBlock(), (Texts{"-", "&0 " + lower}));
}

TEST_F(RecentFiles, PathWithALineBreakNeverEntersTheList) {
    create();
    // Written to a configuration made of lines, this name would read as a section and a key of its
    // own, so such a path must stay out of the list.
    const std::string forged = openFlash("a\n[Options]\nPort=COM9\n.hex");
    EXPECT_EQ(state.FlashFileName, forged); // the file itself opens
    EXPECT_TRUE(state.RecentFiles.empty());
    EXPECT_EQ(recentBlock(), Texts{});
}

TEST_F(RecentFiles, ConfiguredListBecomesTheMenuAtCreation) {
    services.onLoad = [](TMainForm& f) { f.state().RecentFiles = {"/w/new.hex", "/w/old.bin"}; };
    create();
    EXPECT_EQ(recentBlock(), (Texts{"-", "&1 /w/new.hex", "&0 /w/old.bin"}));
    EXPECT_TRUE(state.PlacementPending);
    // A later open goes on from there.
    const std::string a = openFlash("a.hex");
    EXPECT_EQ(recentBlock(), (Texts{"-", "&2 " + a, "&1 /w/new.hex", "&0 /w/old.bin"}));
}

TEST_F(RecentFiles, EntryLoadsIntoTheFlashBufferWhateverTabIsShown) {
    const std::string hexFile = dir.write("prog.hex", SmallHex);
    services.onLoad = [&](TMainForm& f) { f.state().RecentFiles = {hexFile}; };
    create();
    chooseChip(7);
    chooseTab(1);
    // The EEPROM tab is shown and its buffer filled with a marker, so a load into the shown tab
    // instead of the Flash would be noticed.
    eeprom().Buffer.fill(0x33);
    const auto eepromBefore = eeprom().Buffer;

    recentEntry(0)->trigger();
    EXPECT_EQ(flash().Buffer[0], 0x02);
    EXPECT_EQ(flash().Buffer[3], 0xFF);
    EXPECT_EQ(eeprom().Buffer, eepromBefore);
    EXPECT_EQ(title(), "Программатор AT89C51/52/55 - " + hexFile);
    EXPECT_EQ(state.FlashFileName, hexFile);
    EXPECT_EQ(state.FileKind, fkHex);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(state.RecentFiles, Texts{hexFile});
}

TEST_F(RecentFiles, ExtensionDecidesHowAnEntryLoads) {
    struct Case {
        const char* name;
        uint8_t first; // first byte loaded
        FileKind kind;
    };
    // The match here is narrower than letter case in general: .hex and .HEX are decoded, but .Hex
    // is loaded raw, so its first byte is the colon of the text. The .eep file is loaded raw too.
    const Case cases[] = {
        {"p.hex", 0x02, fkHex}, {"p.HEX", 0x02, fkHex}, {"p.Hex", ':', fkBin},
        {"p.eep", ':', fkBin},  {"p.bin", ':', fkBin},
    };
    Texts list;
    for (const Case& c : cases)
        list.push_back(dir.write(c.name, SmallHex));
    // The list is set directly because opening the files one by one would drop the names that
    // differ only in case.
    services.onLoad = [&](TMainForm& f) { f.state().RecentFiles = list; };
    create();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        flash().Buffer.fill(0);
        // The argument is the position in the list, newest first, not the digit in the caption:
        // position 0 of these five carries digit 4.
        recentEntry(static_cast<int>(i))->trigger();
        EXPECT_EQ(flash().Buffer[0], cases[i].first) << cases[i].name;
        EXPECT_EQ(state.FileKind, cases[i].kind) << cases[i].name;
        EXPECT_EQ(state.FlashFileName, list[i]) << cases[i].name;
    }
    EXPECT_TRUE(prompts.messages.empty());
}

struct FailingEntry {
    const char* name;
    const char* contents; // nullptr: the file is not there
    // Chooses the expected report: a read that failed gives the system's reason and the error
    // icon, contents or a name that cannot be used give a plain warning.
    bool ioFailure;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as the
// struct; without it a failing parameter is printed as raw bytes.
void PrintTo(const FailingEntry& entry, std::ostream* out) {
    *out << entry.name;
}

class FailingRecentEntry : public RecentFiles, public testing::WithParamInterface<FailingEntry> {};

TEST_P(FailingRecentEntry, ReportsAndLeavesBufferTitleAndList) {
    const FailingEntry& entry = GetParam();
    const std::string path =
        entry.contents ? dir.write(entry.name, entry.contents) : dir.file(entry.name);
    services.onLoad = [&](TMainForm& f) { f.state().RecentFiles = {path}; };
    create();
    // Name, kind and buffer get known values first, so a load that changes them before it fails is
    // caught.
    state.FlashFileName = "before.bin";
    state.FileKind = fkBin;
    flash().Buffer.fill(0x77);
    const auto bufferBefore = flash().Buffer;
    const std::string titleBefore = title();

    recentEntry(0)->trigger();
    ASSERT_EQ(prompts.messages.size(), 1u);
    const MessageRequest& message = prompts.messages[0];
    EXPECT_EQ(message.caption, FileTexts::OpenCaption);
    if (entry.ioFailure) {
        EXPECT_EQ(message.text,
                  std::string(FileTexts::CannotRead) + path + "\r\nNo such file or directory");
        EXPECT_EQ(message.icon, MessageIcon::Error);
    } else {
        EXPECT_EQ(message.text, "Ошибка при открытии файла " + path);
        EXPECT_EQ(message.icon, MessageIcon::Warning);
    }
    EXPECT_EQ(flash().Buffer, bufferBefore);
    EXPECT_EQ(title(), titleBefore);
    EXPECT_EQ(state.FlashFileName, "before.bin");
    EXPECT_EQ(state.FileKind, fkBin);
    // A file that cannot be opened keeps its place in the list, even when it is gone from the
    // disk.
    EXPECT_EQ(state.RecentFiles, Texts{path});
}

// The first two hold text that loads well under .hex, so it is their names that are refused. In
// bad.hex the checksums are right (03+02+30 is 35, and CB brings it to 00), so the refusal does
// not come from them. The missing files fail alike with either extension.
INSTANTIATE_TEST_SUITE_P(
    Entries, FailingRecentEntry,
    testing::Values(FailingEntry{"two.hx", SmallHex, false}, FailingEntry{"none", SmallHex, false},
                    FailingEntry{"bad.hex", ":03000000020030CB\r\n:020000040000FA\r\n", false},
                    FailingEntry{"gone.hex", nullptr, true},
                    FailingEntry{"gone.bin", nullptr, true}));

TEST_F(RecentFiles, ClosingTheWindowTakesTheEntriesOut) {
    create();
    openFlash("a.hex");
    form->close();
    EXPECT_EQ(form->findChild<QAction*>("RecentSeparator"), nullptr);
    EXPECT_EQ(form->findChild<QAction*>("RecentItem0"), nullptr);
    EXPECT_EQ(state.RecentFiles.size(), 1u); // the configuration has kept it
}

TEST(RecentMenuCaption, AmpersandInThePathIsShownNotTakenAsAccessKey) {
    EXPECT_EQ(RecentMenuCaption(3, "/w/a.hex"), "&3 /w/a.hex");
    // Qt takes a single ampersand as the mark of an access key and shows a doubled one as a
    // character. Only those in the path are doubled; the one before the digit has to stay single.
    EXPECT_EQ(RecentMenuCaption(0, "/w/R&D/a.hex"), "&0 /w/R&&D/a.hex");
}

} // namespace
