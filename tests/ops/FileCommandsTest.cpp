/*
 * Runs the open, save and save-as commands against a headless host and checks the images, the
 * program state, the recorded dialogs and the files on disk. A test queues the dialog's answer
 * first, then calls the command; a dialog that finds no answer queued counts as cancelled.
 * Messages, requests and statuses pile up in the recorders over a whole test, so counts and
 * indexes refer to everything since its start unless it clears them. Two derived fixtures prepare
 * known content, so that a failed open or save can be shown to have left it alone.
 */
#include "../files/FileSizeLimit.h"
#include "FileCommandFixture.h"
#include "files/FileTexts.h"
#include "ops/FileFilters.h"

#include <algorithm>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<uint8_t>;

// Copies the first bytes of the live image. The count must not exceed the image's size, since the
// end iterator is computed without a check.
Bytes Head(MemoryImage& image, std::size_t count) {
    return Bytes(image.bytes().begin(), image.bytes().begin() + static_cast<std::ptrdiff_t>(count));
}

// Takes a snapshot that later loads cannot alter; bytes() gives access to the live buffer, so
// comparing that with itself would prove nothing.
Bytes Copy(MemoryImage& image) {
    return Bytes(image.bytes().begin(), image.bytes().end());
}

class FileCommands : public FileCommandFixture {
protected:
    // Starts every test with the AT89C51 selected. Tests that turn to the EEPROM tab choose row 7
    // first.
    void SetUp() override { create(); }

    // An image no file load would produce, to see whether a load touched it.
    void fillPattern(MemoryImage& image) {
        // Begins 03 0A 11 18 and runs through all 256 byte values before repeating, so it
        // resembles neither the 02 00 30 of the small files nor a blank image of FF.
        for (std::size_t i = 0; i < image.bytes().size(); ++i)
            image.bytes()[i] = static_cast<uint8_t>(i * 7 + 3);
    }
};

// The first three bytes tell which reader ran. HEX text parsed as HEX gives 02 00 30, while the
// same text taken as binary gives its own characters ':', '0', '3'. EEP text gives 12 34 and then
// the blank FF, as it holds only two bytes.
TEST_F(FileCommands, OpenFormatFollowsAKnownExtensionElseTheFilter) {
    const std::string hexText = SmallHex;
    const std::string eepText = "0000:12\r\n0001:34\r\n";
    struct Case {
        int tab;
        const char* name;
        std::string text;
        int index;
        Bytes head;
    };
    const Case cases[] = {
        {0, "prog.hex", hexText, 1, {0x02, 0x00, 0x30}}, // the binary filter: the name wins
        {0, "prog.HEX", hexText, 3, {0x02, 0x00, 0x30}}, // all files
        {0, "prog.bin", hexText, 2, {':', '0', '3'}},    // the HEX filter: the name wins
        {0, "prog.img", hexText, 2, {0x02, 0x00, 0x30}}, // other names follow the filter
        {0, "prog.img", hexText, 1, {':', '0', '3'}},
        {0, "prog", hexText, 3, {':', '0', '3'}}, // no dot, all files: binary
        {1, "e.bin", hexText, 2, {':', '0', '3'}},
        {1, "e.Eep", eepText, 1, {0x12, 0x34, 0xFF}},
        {1, "e.eep", eepText, 4, {0x12, 0x34, 0xFF}},
        {1, "e.txt", eepText, 3, {0x12, 0x34, 0xFF}},
        {1, "e.txt", eepText, 4, {'0', '0', '0'}}, // all files: binary
    };
    chooseChip(7); // AT90S2313, with EEPROM
    for (const Case& c : cases) {
        chooseTab(c.tab);
        // Writes the file before the dialog's answer is queued. Cases that share a name overwrite
        // each other's file, so each one is opened straight after it is written.
        answerOpen(dir.write(c.name, c.text), c.index);
        open();
        MemoryImage& view = c.tab == 1 ? eeprom() : flash();
        EXPECT_EQ(Head(view, 3), c.head) << c.name << " index " << c.index;
        if (c.tab == 0) {
            // A first byte of 02 means the text was parsed as HEX; ':' means it was loaded raw.
            // Only Flash cases are checked, because EEPROM opens leave FileKind alone.
            EXPECT_EQ(state.FileKind, c.head[0] == 0x02 ? fkHex : fkBin) << c.name;
        }
    }
    EXPECT_TRUE(prompts.messages.empty());
}

// Content and length together identify the format written. HEX drops the blank tail, so a Flash
// holding only 02 at address 0 becomes one data record and the end record.
TEST_F(FileCommands, SaveFormatFollowsAKnownExtensionElseTheFilter) {
    chooseChip(7); // Flash 2048 bytes, EEPROM 128
    std::ranges::fill(flash().bytes(), uint8_t{0xFF});
    flash().bytes()[0] = 0x02;
    std::ranges::fill(eeprom().bytes(), uint8_t{0xFF});
    eeprom().bytes()[1] = 0xA5;
    const std::string flashHex = ":0100000002FD\r\n:00000001FF\r\n";
    // The FF at address 0 is written because A5 follows it; only blanks after the last data byte
    // are dropped. Checksum: 02 + FF + A5 = 1A6, and 100 - A6 = 5A.
    const std::string eepromHex = ":02000000FFA55A\r\n:00000001FF\r\n";
    struct Case {
        int tab;
        const char* name;
        int index;
        // Compared as a prefix only, so that long files need just their beginning spelled out; the
        // size covers the rest. An EEP line such as "0000:FF" with CR LF takes 9 characters, which
        // gives 128 * 9 for this EEPROM.
        std::string head; // the file's first bytes
        std::size_t size;
    };
    const Case cases[] = {
        {0, "flash.hex", 1, flashHex, flashHex.size()}, // the binary filter: the name wins
        {0, "flash.BIN", 2, "\x02\xFF", 2048},
        {0, "flash.img", 2, flashHex, flashHex.size()}, // other names follow the filter
        {0, "flash.img", 1, "\x02\xFF", 2048},
        {1, "e.eep", 1, "0000:FF\r\n0001:A5\r\n", 128 * 9},
        {1, "e.hex", 3, eepromHex, eepromHex.size()},
        {1, "e.bin", 3, "\xFF\xA5", 2048},
        {1, "e.txt", 3, "0000:FF\r\n0001:A5\r\n", 128 * 9},
    };
    for (const Case& c : cases) {
        chooseTab(c.tab);
        answerSave(dir.file(c.name), c.index);
        saveAs();
        const std::string written = TempDir::read(dir.file(c.name));
        EXPECT_EQ(written.substr(0, c.head.size()), c.head) << c.name << " index " << c.index;
        EXPECT_EQ(written.size(), c.size) << c.name << " index " << c.index;
    }
    // The last Flash case saved flash.img through the binary filter. The four EEPROM saves after
    // it must change neither this name nor the kind below.
    EXPECT_EQ(state.FlashFileName, dir.file("flash.img")); // EEPROM saves leave it
    EXPECT_EQ(state.FileKind, fkBin);
    EXPECT_TRUE(prompts.messages.empty());
}

// EEP holds EEPROM data: the Flash image is never read or written as EEP, nor as anything else
// under an EEP name.
TEST_F(FileCommands, FlashRefusesEepFilesAndNames) {
    chooseChip(7);
    // Leaves a real EEP file on disk, so the open further down is refused for its format and not
    // because the file is missing.
    chooseTab(1);
    answerSave(dir.file("e.eep"), 3);
    saveAs();
    chooseTab(0);
    std::ranges::fill(flash().bytes(), uint8_t{0x11});
    answerSave(dir.file("f.eep"), 3); // an index the Flash list does not offer
    saveAs();
    ASSERT_EQ(prompts.saveRequests.size(), 2u);
    // This is the index the dialog was opened with, kept from the EEPROM save before it, and not
    // the answer given to it.
    EXPECT_EQ(prompts.saveRequests[1].filterIndex, 3); // within the three entries offered
    EXPECT_FALSE(std::filesystem::exists(dir.file("f.eep")));
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, FileTexts::SaveCaption);
    EXPECT_EQ(prompts.messages[0].text, FileTexts::FlashNotAsEep);

    answerOpen(dir.file("e.eep"), 1);
    open();
    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[1].caption, FileTexts::OpenCaption);
    EXPECT_EQ(prompts.messages[1].text, FileTexts::EepNotForFlash);
    // The refused open must not even blank the image: the 11 filled in before both attempts is
    // still there.
    EXPECT_EQ(Head(flash(), 2), (Bytes{0x11, 0x11}));
    EXPECT_EQ(state.FlashFileName, "noname");
}

// S-records open and save by name or through their filter, and Save writes them back as
// S-records.
TEST_F(FileCommands, SRecordsOpenAndSaveByNameOrFilter) {
    // The index of the S-record filter differs between the dialogs: 4 when opening into the Flash,
    // 3 when saving from it.
    answerOpen(dir.write("prog.s19", SmallSRecord), 1); // the binary filter: the name wins
    open();
    EXPECT_EQ(Head(flash(), 4), (Bytes{0x02, 0x00, 0x30, 0xFF}));
    EXPECT_EQ(state.FileKind, fkSrec);
    answerOpen(dir.write("prog.txt", SmallSRecord), 4);
    open();
    EXPECT_EQ(Head(flash(), 4), (Bytes{0x02, 0x00, 0x30, 0xFF}));
    EXPECT_EQ(state.FileKind, fkSrec);

    // Extends the data from three bytes to four, so the record's count rises from 06 to 07: two
    // address bytes, four data bytes and the checksum. The sum 07 + 02 + 30 + 44 is 7D, and its
    // complement is 82.
    flash().bytes()[3] = 0x44;
    // Asks nothing, since the open left a file name. The ending .txt does not name a format, so
    // the S-records written here follow from the kept FileKind.
    save();
    EXPECT_EQ(TempDir::read(dir.file("prog.txt")),
              "S0030000FC\r\nS10700000200304482\r\nS9030000FC\r\n");

    answerSave(dir.file("out"), 3); // no extension, the S-record filter
    saveAs();
    EXPECT_EQ(TempDir::read(dir.file("out")), TempDir::read(dir.file("prog.txt")));
    EXPECT_EQ(state.FileKind, fkSrec);
    answerSave(dir.file("out.MOT"), 1);
    saveAs();
    EXPECT_EQ(TempDir::read(dir.file("out.MOT")), TempDir::read(dir.file("prog.txt")));
    saveAs(); // cancelled: the extension the S-record save leaves
    // The last file was named out.MOT, yet s19 is offered: the default extension follows the
    // format saved, not the ending that was typed.
    EXPECT_EQ(prompts.saveRequests.back().defaultExtension, "s19");
    EXPECT_TRUE(prompts.messages.empty());
}

// srec_cat writes S-records unless told otherwise, and users name them ".hex": the first
// record decides. A file with no data loads as the blank buffer it always did, and the status
// bar says the file held none (a Program of it would otherwise seem to do something).
TEST_F(FileCommands, TextImagesOpenAsTheirFirstRecordSays) {
    struct Case {
        const char* name;
        const char* text;
        int index;
        FileKind kind;
    } cases[] = {
        {"srec_cat.hex", SmallSRecord, 2, fkSrec},
        {"srec_cat.hex", SmallSRecord, 1, fkSrec}, // the name says HEX, the filter binary
        {"objcopy.s19", SmallHex, 4, fkHex},
    };
    for (const Case& c : cases) {
        // Clears to 00 so that the FF expected in the fourth byte proves that the load blanks what
        // the file does not cover, and that no case passes on the data of the one before.
        std::ranges::fill(flash().bytes(), uint8_t{0});
        answerOpen(dir.write(c.name, c.text), c.index);
        open();
        EXPECT_EQ(Head(flash(), 4), (Bytes{0x02, 0x00, 0x30, 0xFF})) << c.name;
        EXPECT_EQ(state.FileKind, c.kind) << c.name;
    }
    EXPECT_TRUE(prompts.messages.empty());
    // The status line is reserved for files without data, so the three loads above must not have
    // written one.
    EXPECT_TRUE(host->statuses.empty());

    const std::string empty = dir.write("empty.hex", ":00000001FF\r\n");
    answerOpen(empty, 2);
    // An end record alone is a valid file: the command reports Done, blanks the image and sets the
    // caption like other Flash loads, with a status line as the only difference.
    EXPECT_EQ(open().kind, CommandOutcome::Kind::Done);
    EXPECT_EQ(Head(flash(), 4), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(title(), empty);
    ASSERT_EQ(host->statuses.size(), 1u);
    EXPECT_EQ(host->statuses[0], FileTexts::NoData(empty));

    chooseChip(7);
    chooseTab(1);
    const std::string emptyEep = dir.write("empty.eep", "");
    answerOpen(emptyEep, 3);
    open();
    EXPECT_EQ(host->statuses.back(), FileTexts::NoData(emptyEep));
}

// The Flash and the EEPROM share the open dialog's index and file name, while the filter list is
// chosen anew for the current tab. An EEPROM open through filter 2 therefore shows up in the next
// Flash request.
TEST_F(FileCommands, DialogsKeepIndexNameAndExtensionFromTheirLastUse) {
    chooseChip(7);
    chooseTab(1);
    answerOpen(dir.write("e.hex", SmallHex), 2);
    open();
    chooseTab(0);
    open(); // cancelled
    ASSERT_EQ(prompts.openRequests.size(), 2u);
    EXPECT_EQ(prompts.openRequests[0].filterIndex, 1);
    EXPECT_EQ(prompts.openRequests[0].fileName, "");
    EXPECT_EQ(prompts.openRequests[1].filterIndex, 2); // HEX chosen for the EEPROM
    EXPECT_EQ(prompts.openRequests[1].fileName, dir.file("e.hex"));
    EXPECT_EQ(prompts.openRequests[1].filter, OpenFilter(mkFlash));

    answerSave(dir.file("a.hex"), 2);
    saveAs();
    saveAs(); // cancelled
    ASSERT_EQ(prompts.saveRequests.size(), 2u);
    // The first save dialog has no extension to offer; only the completed HEX save supplies "hex"
    // to the second.
    EXPECT_EQ(prompts.saveRequests[0].defaultExtension, "");
    EXPECT_EQ(prompts.saveRequests[1].defaultExtension, "hex");
    EXPECT_EQ(prompts.saveRequests[1].filterIndex, 2);
    EXPECT_EQ(prompts.saveRequests[1].fileName, dir.file("a.hex"));
}

// No answer is queued in this test, so each dialog that appears is cancelled.
TEST_F(FileCommands, CancelChangesNothing) {
    chooseChip(7);
    state.WorkDirectory = "/nowhere/";
    fillPattern(flash());
    fillPattern(eeprom());
    const Bytes flashBefore = Copy(flash());
    const Bytes eepromBefore = Copy(eeprom());
    const std::string titleBefore = title();

    // The braces evaluate their elements from left to right, so both commands have run, in this
    // order, before the first outcome is checked.
    for (const CommandOutcome& outcome : {open(), saveAs()})
        EXPECT_EQ(outcome.kind, CommandOutcome::Kind::Declined);
    chooseTab(1);
    // save() joins in only here because on the EEPROM tab it asks for a name. That makes three
    // save requests in all, but only two open requests.
    for (const CommandOutcome& outcome : {open(), saveAs(), save()})
        EXPECT_EQ(outcome.kind, CommandOutcome::Kind::Declined);

    EXPECT_EQ(prompts.openRequests.size(), 2u);
    EXPECT_EQ(prompts.saveRequests.size(), 3u);
    EXPECT_EQ(prompts.openRequests[0].initialDirectory, "/nowhere/");
    EXPECT_EQ(state.WorkDirectory, "/nowhere/");
    EXPECT_EQ(state.FlashFileName, "noname");
    EXPECT_EQ(state.FileKind, fkBin);
    EXPECT_EQ(title(), titleBefore);
    EXPECT_EQ(Copy(flash()), flashBefore);
    EXPECT_EQ(Copy(eeprom()), eepromBefore);
    EXPECT_TRUE(state.RecentFiles.empty());
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(prompts.saveRequests[2].filterIndex, 1); // nothing kept from the cancelled ones
}

// A file loaded puts the image anew, so its edit history ends; a cancelled open does not.
TEST_F(FileCommands, ALoadedFileTellsTheImageItIsNew) {
    chooseChip(7);
    for (const int tab : {0, 1}) {
        SCOPED_TRACE(tab);
        chooseTab(tab);
        std::vector<ImageChange> told;
        const int key = host->image(tab == 1 ? mkEeprom : mkFlash).follow([&](ImageChange change) {
            told.push_back(change);
        });
        open(); // cancelled
        // Counts Replaced alone, so other kinds of change may be reported without failing the
        // test.
        EXPECT_EQ(std::count(told.begin(), told.end(), ImageChange::Replaced), 0);
        answerOpen(dir.write("small.hex", SmallHex), 2);
        open();
        EXPECT_EQ(std::count(told.begin(), told.end(), ImageChange::Replaced), 1);
        // The callback refers to this round's vector, so it must be removed before the vector goes
        // out of scope.
        host->image(tab == 1 ? mkEeprom : mkFlash).unfollow(key);
    }
    std::vector<ImageChange> told;
    host->image(mkFlash).follow([&](ImageChange change) { told.push_back(change); });
    // Entry 0 is the file loaded into the Flash in the first round, as EEPROM opens do not enter
    // the list. The EEPROM tab is still chosen here, yet it is the Flash image that is replaced.
    OpenRecentCommand(*host, 0);
    EXPECT_EQ(told, std::vector{ImageChange::Replaced});
}

TEST_F(FileCommands, SaveAsSetsWorkDirectoryAndSaveRepeatsItWithoutAsking) {
    const std::string opened = openFlashHex("old.hex", SmallHex);
    std::filesystem::create_directory(dir.file("work"));
    const std::string target = dir.file("work/a.hex");
    // Changes the first byte after the three loaded from old.hex, so the files saved from here on
    // differ from the one opened.
    flash().bytes()[3] = 0x44;

    answerSave(target, 2);
    saveAs();
    EXPECT_EQ(state.WorkDirectory, dir.file("work/"));
    EXPECT_EQ(state.FlashFileName, target);
    EXPECT_EQ(state.FileKind, fkHex);
    EXPECT_EQ(title(), opened); // unchanged

    flash().bytes()[4] = 0x55;
    save();
    EXPECT_EQ(prompts.saveRequests.size(), 1u);
    // Both edits are in the file: five bytes, 02 00 30 44 55. The checksum is 30, as 05 + 02 + 30
    // + 44 + 55 = D0 and 100 - D0 = 30. The single save request above belongs to Save As.
    EXPECT_EQ(TempDir::read(target), ":05000000020030445530\r\n:00000001FF\r\n");
    EXPECT_EQ(state.RecentFiles, std::vector<std::string>{opened}); // saves never enter it
}

TEST_F(FileCommands, SaveAsksForANameWhenThereIsNoneAndOnTheEepromTab) {
    state.FlashFileName.clear(); // as after a chip read
    // The dialog is cancelled, which is enough here: the recorded request proves that the command
    // asked.
    save();
    ASSERT_EQ(prompts.saveRequests.size(), 1u);
    EXPECT_EQ(prompts.saveRequests[0].filter, SaveFilter(mkFlash));

    chooseChip(7);
    // Gives the Flash a name, so that a Save on the EEPROM tab which used it would be caught by
    // the file appearing on disk.
    state.FlashFileName = dir.file("flash.bin");
    chooseTab(1);
    save();
    ASSERT_EQ(prompts.saveRequests.size(), 2u);
    EXPECT_EQ(prompts.saveRequests[1].filter, SaveFilter(mkEeprom));
    EXPECT_FALSE(std::filesystem::exists(dir.file("flash.bin")));
}

TEST_F(FileCommands, FlashOpenNamesTheFileInTheTitle) {
    const std::string path = openFlashHex("prog.hex", SmallHex);
    EXPECT_EQ(title(), path);
    EXPECT_EQ(state.FlashFileName, path);
    EXPECT_EQ(state.FileKind, fkHex);
    // The work directory is kept with its trailing separator.
    EXPECT_EQ(state.WorkDirectory, dir.path() + DirSeparator);
    EXPECT_EQ(Head(flash(), 4), (Bytes{0x02, 0x00, 0x30, 0xFF}));

    answerOpen(dir.write("prog.bin", "\x01\x02"), 1);
    open();
    EXPECT_EQ(title(), dir.file("prog.bin"));
    EXPECT_EQ(state.FileKind, fkBin);
}

TEST_F(FileCommands, EepromOpensAndSavesNeverTouchTheFlashFile) {
    chooseChip(7);
    const std::string flashFile = openFlashHex("prog.hex", SmallHex);
    const std::string titleBefore = title();
    chooseTab(1);
    // Goes through every entry of the EEPROM's open filter. Index 3 reads EEP and needs text of
    // that form; the others get SmallHex, whose 32 characters fit the 128-byte EEPROM even when
    // they are loaded raw.
    const int indexes[] = {1, 2, 3, 4};
    for (int index : indexes) {
        answerOpen(dir.write("e.txt", index == 3 ? "0000:01\r\n" : SmallHex), index);
        open();
        EXPECT_EQ(state.FlashFileName, flashFile) << index;
        EXPECT_EQ(state.FileKind, fkHex) << index;
    }
    answerSave(dir.file("e.out"), 1);
    saveAs();
    EXPECT_EQ(state.FlashFileName, flashFile);
    EXPECT_EQ(state.FileKind, fkHex);
    EXPECT_EQ(title(), titleBefore);
    EXPECT_EQ(state.RecentFiles, std::vector<std::string>{flashFile});
    EXPECT_TRUE(prompts.messages.empty());
}

// What a failed open must leave alone.
struct Screen {
    // Holds the Flash image only; a test about the EEPROM has to keep its own copy.
    Bytes buffer;
    std::string title;
    std::string fileName;
    FileKind kind;
};

class FailedOpen : public FileCommands {
protected:
    void SetUp() override {
        create();
        fillPattern(flash());
        fillPattern(eeprom());
        // Must come after the fills, or the comparison would be made against the content from
        // before the pattern.
        before = snapshot();
    }
    Screen snapshot() { return {Copy(flash()), title(), state.FlashFileName, state.FileKind}; }
    void expectUnchanged() {
        const Screen after = snapshot();
        EXPECT_EQ(after.buffer, before.buffer);
        EXPECT_EQ(after.title, before.title);
        EXPECT_EQ(after.fileName, before.fileName);
        EXPECT_EQ(after.kind, before.kind);
    }
    Screen before;
};

TEST_F(FailedOpen, FormatErrorAfterGoodRecordsLeavesBufferAndScreenAndNamesTheLine) {
    // Good records, then a record the reader refuses.
    struct Case {
        const char* name;
        std::string text;
        int index;
        std::string message;
        const char* detail;
    };
    const Case cases[] = {
        {"bad.hex", ":03000000020030CB\n:02000006AABB93\n", 2, FileTexts::HexFormatError,
         "строка 2: неизвестный тип записи"},
        {"bad.hex", ":03000000020030CB\n:0300030044556600\n", 2, FileTexts::HexFormatError,
         "строка 2: неверная контрольная сумма"},
        {"bad.ihx", ":03000000020030CB\n\n:03000300445566\n", 1, FileTexts::HexFormatError,
         "строка 3: запись оборвана"},
        {"bad.s19", "S0030000FC\nS1060000020030C7\nS1060003445566FF\n", 1,
         FileTexts::SrecFormatError, "строка 3: неверная контрольная сумма"},
        {"bad.img", "S1060000020030C7\nS10600034455\n", 4, FileTexts::SrecFormatError,
         "строка 2: запись оборвана"},
    };
    for (const Case& c : cases) {
        // Lets every case expect exactly one message at index 0.
        prompts.messages.clear();
        answerOpen(dir.write(c.name, c.text), c.index);
        open();
        ASSERT_EQ(prompts.messages.size(), 1u) << c.detail;
        EXPECT_EQ(prompts.messages[0].caption, FileTexts::OpenCaption);
        EXPECT_EQ(prompts.messages[0].text, c.message);
        EXPECT_EQ(prompts.messages[0].detail, c.detail);
        EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Warning);
        expectUnchanged();
        EXPECT_TRUE(state.RecentFiles.empty());
    }
}

// Data that extended address records put above the 32 KB image is never wrapped round into
// it: the file loads as larger than the chip.
TEST_F(FileCommands, HexDataAboveTheImageIsReportedNotWrapped) {
    // 04 0001: the record at offset 0 lies at 0x10000.
    answerOpen(dir.write("high.hex", ":020000040001F9\n:0100000011EE\n:00000001FF\n"), 2);
    open();
    ASSERT_EQ(prompts.messages.size(), 1u);
    // One byte at 0x10000 makes the file 0x10001 bytes long, against the chip's 4096.
    EXPECT_EQ(prompts.messages[0].text,
              FileTexts::LargerThanChip(false, "AT89C51", 0x10001, 4096, FileImageSize));
    // Wrapping the address to 16 bits would have put the 11 here.
    EXPECT_EQ(flash().bytes()[0], 0xFF);
    // Unlike a format error, an oversized file still counts as loaded: the kind moves from the
    // initial fkBin to fkHex.
    EXPECT_EQ(state.FileKind, fkHex);
}

// The outcome must not depend on the filter, as there is nothing to read in any format. The icon
// is Error here, while a file with a bad format gets Warning.
TEST_F(FailedOpen, MissingFileReportsTheSystemsReasonAndLeavesBufferAndScreen) {
    for (int index : {1, 2, 3}) {
        prompts.messages.clear();
        answerOpen(dir.file("gone.hex"), index);
        open();
        ASSERT_EQ(prompts.messages.size(), 1u) << index;
        EXPECT_EQ(prompts.messages[0].caption, FileTexts::OpenCaption);
        EXPECT_EQ(prompts.messages[0].text, std::string("Не удалось прочитать файл ") +
                                                dir.file("gone.hex") +
                                                "\r\nНет такого файла или папки");
        EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Error);
        expectUnchanged();
    }
    // The program goes on: the next open works.
    openFlashHex("good.hex", SmallHex);
    EXPECT_EQ(Head(flash(), 3), (Bytes{0x02, 0x00, 0x30}));
}

TEST_F(FailedOpen, EepFormatErrorLeavesTheEepromBuffer) {
    chooseChip(7);
    chooseTab(1);
    // The fixture's snapshot covers the Flash only, so the EEPROM is copied here. The second line
    // of the file has a blank in place of its last digit, after a first line that is good.
    const Bytes eepromBefore = Copy(eeprom());
    answerOpen(dir.write("bad.eep", "0000:12\r\n0001:3 \r\n"), 3);
    open();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, FileTexts::EepFormatError);
    EXPECT_EQ(prompts.messages[0].detail, "строка 2: не шестнадцатеричная цифра");
    EXPECT_EQ(prompts.messages[0].caption, FileTexts::OpenCaption);
    EXPECT_EQ(Copy(eeprom()), eepromBefore);
}

class FailedSave : public FileCommands {
protected:
    void SetUp() override {
        create();
        chooseChip(2); // AT89C55: a 20 KB image
        std::ranges::fill(flash().bytes(), uint8_t{0x5A});
        // 5000 bytes of 'o' differ in length and content both from a complete 20 KB image of 5A
        // and from one cut off at 4096 bytes, so neither can pass for the old file.
        old = std::string(5000, 'o');
        target = dir.write("prog.bin", old);
    }
    void expectReasonAndOldFile(const std::string& reason) {
        // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].caption, FileTexts::SaveCaption);
        EXPECT_EQ(prompts.messages[0].text,
                  std::string("Не удалось записать файл ") + target + "\r\n" + reason);
        EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Error);
        EXPECT_EQ(TempDir::read(target), old);
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"prog.bin"}); // no temporary left
    }
    std::string old;
    std::string target;
};

#ifndef _WIN32 // the file size limit is POSIX only
TEST_F(FailedSave, WriteFailingPartWayKeepsTheOldFile) {
    // Name and kind are set directly, so save() writes to the target without opening a dialog.
    state.FlashFileName = target;
    state.FileKind = fkBin;
    {
        // 4096 bytes is less than the 20 KB image, so the write begins and then fails. The limit
        // object lives only for this block, ending before the results are checked.
        FileSizeLimit limit(4096);
        EXPECT_EQ(save().kind, CommandOutcome::Kind::FileError);
    }
    expectReasonAndOldFile("Файл слишком велик");
}
#endif

#ifndef _WIN32 // the file size limit is POSIX only
TEST_F(FailedSave, SaveAsFailingKeepsTheOldFileAndTheFlashFileName) {
    const std::string before = state.FlashFileName;
    // The index is that of HEX, but the name ends in .bin and wins, so a binary image is written.
    answerSave(target, 2);
    {
        FileSizeLimit limit(4096);
        saveAs();
    }
    expectReasonAndOldFile("Файл слишком велик");
    // The new name is taken over only once the file is written; otherwise the next Save would go
    // to a file that never received this image.
    EXPECT_EQ(state.FlashFileName, before);
    EXPECT_EQ(state.FileKind, fkBin);
}
#endif

#ifndef _WIN32 // POSIX file permissions
// Root too: a file with no write bit is not replaced by the program whoever runs it.
TEST_F(FailedSave, ReadOnlyTargetReportsPermissionDenied) {
    // On POSIX, replacing a file by renaming needs write permission on the directory, not on the
    // file, so the missing write bits alone would not stop such a replacement.
    chmod(target.c_str(), 0444);
    state.FlashFileName = target;
    save();
    expectReasonAndOldFile("Доступ запрещён");
}
#endif

TEST_F(FileCommands, SaveIntoAMissingDirectoryReportsAndTheProgramGoesOn) {
    answerSave(dir.file("no/such/dir/a.bin"), 1);
    saveAs();
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, std::string("Не удалось записать файл ") +
                                            dir.file("no/such/dir/a.bin") +
                                            "\r\nНет такого файла или папки");
    // The failed save leaves the initial name in place, so the path that could not be written is
    // not remembered.
    EXPECT_EQ(state.FlashFileName, "noname");
    answerSave(dir.file("a.bin"), 1);
    saveAs();
    // Still the one message from the first attempt: the second save succeeded without adding
    // another.
    EXPECT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(state.FlashFileName, dir.file("a.bin"));
}

} // namespace
