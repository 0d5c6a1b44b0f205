// Loading an entry of the recent-files list.

#include "FileCommandFixture.h"
#include "files/FileTexts.h"

#include <algorithm>
#include <ostream>

namespace {

using Texts = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;

// Takes a snapshot, because bytes() shows the live image and comparing that with itself after a
// load would prove nothing.
Bytes Copy(MemoryImage& image) {
    return Bytes(image.bytes().begin(), image.bytes().end());
}

class OpenRecent : public FileCommandFixture {
protected:
    void SetUp() override { create(); }
};

TEST_F(OpenRecent, EntryLoadsIntoTheFlashImageWhateverMemoryIsShown) {
    const std::string hexFile = dir.write("prog.hex", SmallHex);
    state.RecentFiles = {hexFile};
    chooseChip(7);
    chooseTab(1);
    // With 0x33 everywhere, a load that strayed into the EEPROM image on show would be seen in the
    // comparison below.
    std::ranges::fill(eeprom().bytes(), uint8_t{0x33});
    const Bytes eepromBefore = Copy(eeprom());

    OpenRecentCommand(*host, 0);
    EXPECT_EQ(flash().bytes()[0], 0x02);
    EXPECT_EQ(flash().bytes()[3], 0xFF);
    EXPECT_EQ(Copy(eeprom()), eepromBefore);
    EXPECT_EQ(title(), hexFile);
    EXPECT_EQ(state.FlashFileName, hexFile);
    EXPECT_EQ(state.FileKind, fkHex);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(state.RecentFiles, Texts{hexFile});
}

TEST_F(OpenRecent, AnEntryLoadsAsItsFirstRecordSaysAndAnEmptyOneSaysSo) {
    const std::string srec = dir.write("srec_cat.hex", SmallSRecord);
    const std::string empty = dir.write("empty.s19", "S9030000FC\r\n");
    state.RecentFiles = {srec, empty};
    OpenRecentCommand(*host, 0);
    EXPECT_EQ(flash().bytes()[0], 0x02);
    EXPECT_EQ(state.FileKind, fkSrec);
    EXPECT_TRUE(host->statuses.empty());
    OpenRecentCommand(*host, 1);
    // A file whose records hold no data still counts as loaded: the byte left by the first entry
    // goes from 0x02 to 0xFF, and the user gets a status line and no message box.
    EXPECT_EQ(flash().bytes()[0], 0xFF);
    EXPECT_EQ(host->statuses, Texts{FileTexts::NoData(empty)});
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(OpenRecent, ExtensionDecidesHowAnEntryLoads) {
    struct Case {
        const char* name;
        uint8_t first; // first byte loaded
        FileKind kind;
    };
    const Case cases[] = {
        {"p.hex", 0x02, fkHex},  {"p.HEX", 0x02, fkHex},   {"p.Hex", 0x02, fkHex},
        {"p.img", ':', fkBin},   {"p.bin", ':', fkBin},    {"p.ihx", 0x02, fkHex},
        {"p.s19", 0x02, fkSrec}, {"p.SREC", 0x02, fkSrec}, {"p.mot", 0x02, fkSrec},
    };
    Texts list;
    // The .img and .bin entries get hex text too. Loaded raw, their first byte is the ':' of that
    // text; parsed as hex it would be 0x02, so this byte tells which way the file was read.
    for (const Case& c : cases)
        list.push_back(dir.write(c.name, c.kind == fkSrec ? SmallSRecord : SmallHex));
    // The list is set once, so index i matches cases[i] only as long as opening an entry leaves
    // the order alone.
    state.RecentFiles = list;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Without this, the 0x02 of one entry could pass for a load of the next.
        std::ranges::fill(flash().bytes(), uint8_t{0});
        OpenRecentCommand(*host, static_cast<int>(i));
        EXPECT_EQ(flash().bytes()[0], cases[i].first) << cases[i].name;
        EXPECT_EQ(state.FileKind, cases[i].kind) << cases[i].name;
        EXPECT_EQ(state.FlashFileName, list[i]) << cases[i].name;
    }
    EXPECT_TRUE(prompts.messages.empty());
}

struct FailingEntry {
    const char* name;
    const char* contents; // nullptr: the file is not there
    bool ioFailure;
    const char* detail = ""; // where a format error lies
};

// googletest finds this by argument-dependent lookup when it prints the parameter; otherwise it
// would dump the raw bytes of the struct, pointers included.
void PrintTo(const FailingEntry& entry, std::ostream* out) {
    *out << entry.name;
}

class FailingRecentEntry : public OpenRecent, public testing::WithParamInterface<FailingEntry> {};

TEST_P(FailingRecentEntry, ReportsAndLeavesBufferTitleAndList) {
    const FailingEntry& entry = GetParam();
    const std::string path =
        entry.contents ? dir.write(entry.name, entry.contents) : dir.file(entry.name);
    state.RecentFiles = {path};
    state.FlashFileName = "before.bin";
    state.FileKind = fkBin;
    // bad.hex and bad.srec have a sound data record before the bad one, so a loader that wrote
    // while it parsed would overwrite this 0x77.
    std::ranges::fill(flash().bytes(), uint8_t{0x77});
    const Bytes bufferBefore = Copy(flash());
    const std::string titleBefore = title();

    OpenRecentCommand(*host, 0);
    ASSERT_EQ(prompts.messages.size(), 1u);
    const MessageRequest& message = prompts.messages[0];
    EXPECT_EQ(message.caption, FileTexts::OpenCaption);
    // A file that cannot be read is an error with the system's reason in the text. One that can be
    // read but not accepted is a warning, and detail says where the fault lies if there is a place
    // to name.
    if (entry.ioFailure) {
        EXPECT_EQ(message.text, std::string("Не удалось прочитать файл ") + path +
                                    "\r\nНет такого файла или папки");
        EXPECT_EQ(message.icon, MessageIcon::Error);
    } else {
        EXPECT_EQ(message.text, "Ошибка при открытии файла " + path);
        EXPECT_EQ(message.icon, MessageIcon::Warning);
    }
    EXPECT_EQ(message.detail, entry.detail);
    EXPECT_EQ(Copy(flash()), bufferBefore);
    EXPECT_EQ(title(), titleBefore);
    EXPECT_EQ(state.FlashFileName, "before.bin");
    EXPECT_EQ(state.FileKind, fkBin);
    EXPECT_EQ(state.RecentFiles, Texts{path});
}

// two.hx and none hold valid hex text and still fail, with an empty detail: the name rules them
// out, not the contents.
INSTANTIATE_TEST_SUITE_P(
    Entries, FailingRecentEntry,
    testing::Values(FailingEntry{"two.hx", SmallHex, false}, FailingEntry{"none", SmallHex, false},
                    FailingEntry{"bad.hex", ":03000000020030CB\r\n:020000040000FB\r\n", false,
                                 "строка 2: неверная контрольная сумма"},
                    FailingEntry{"bad.srec", "S0030000FC\r\nS1060000020030C7\r\nS4030000FC\r\n",
                                 false, "строка 3: неизвестный тип записи"},
                    FailingEntry{"data.eep", "0000:12\r\n", false},
                    FailingEntry{"gone.hex", nullptr, true},
                    FailingEntry{"gone.bin", nullptr, true}));

TEST_F(OpenRecent, FlashOpensEnterTheListAndTellTheHostOnlyWhenItChanged) {
    const std::string a = openFlashHex("a.hex", SmallHex);
    const std::string b = openFlashHex("b.hex", SmallHex);
    // The file a is already in the list, so this third open neither moves it to the front nor
    // counts as a change: the list stays b, a and the host has been told twice, once for each new
    // entry.
    answerOpen(a, 2);
    open();
    EXPECT_EQ(state.RecentFiles, (Texts{b, a}));
    EXPECT_EQ(host->recentChanges, 2);
}

} // namespace
