/*
 * Tests the recent files list and the opening of a file by its name. The list half works on a
 * plain vector of paths: names go in through AddRecentFile, newest first, and the captions are
 * then derived from the order alone. The opening half first checks how a name picks a format, then
 * runs OpenFileByName on real files in a temporary directory. There a successful load must fill
 * the buffer and record kind and name in the program state, while a failed one must leave both as
 * they were.
 */
#include "files/RecentFiles.h"
#include "TempDir.h"
#include "chip/ChipTable.h"
#include "files/IntelHex.h"
#include "files/OpenFileByName.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace {

using List = std::vector<std::string>;

// Adds the names in the order given, so the last one ends up in front. The result of each add is
// dropped: a refused or repeated name would just leave the list shorter.
List Opened(const List& names) {
    List list;
    for (const std::string& name : names) {
        AddRecentFile(list, name);
    }
    return list;
}

// A caption's number is the count of older entries: of three files the front one gets 2 and the
// oldest 0.
TEST(RecentFiles, NewestOnTopNumberedFromTheBottom) {
    List list = Opened({"/w/A.hex", "/w/B.hex", "/w/C.hex"});
    EXPECT_EQ(list, (List{"/w/C.hex", "/w/B.hex", "/w/A.hex"}));
    EXPECT_EQ(RecentCaptions(list), (List{"&2 /w/C.hex", "&1 /w/B.hex", "&0 /w/A.hex"}));
    EXPECT_EQ(RecentCaptions(Opened({"/w/A.hex"})), List{"&0 /w/A.hex"});
    EXPECT_EQ(RecentCaptions({}), List{});
}

// Six entries is the limit. Adding G drops A from the back, and B inherits number 0.
TEST(RecentFiles, SeventhFileTakesTheTopAndTheOldestFallsOut) {
    List list = Opened({"A", "B", "C", "D", "E", "F"});
    EXPECT_EQ(AddRecentFile(list, "G"), RecentAddResult::Added);
    EXPECT_EQ(list, (List{"G", "F", "E", "D", "C", "B"}));
    EXPECT_EQ(RecentCaptions(list), (List{"&5 G", "&4 F", "&3 E", "&2 D", "&1 C", "&0 B"}));
}

TEST(RecentFiles, ListedFileIsNeitherAddedNorMovedWhateverItsCase) {
    const List cases = {"/w/B.hex", "/W/b.HEX", "/w/b.hex"};
    for (const std::string& again : cases) {
        List list = Opened({"/w/A.hex", "/w/B.hex", "/w/C.hex"});
        EXPECT_EQ(AddRecentFile(list, again), RecentAddResult::AlreadyListed) << again;
        EXPECT_EQ(list, (List{"/w/C.hex", "/w/B.hex", "/w/A.hex"}));
    }
    // A full list must not lose an entry to a repeat: "a" matches the oldest name, "A", which
    // stays last.
    List full = Opened({"A", "B", "C", "D", "E", "F"});
    EXPECT_EQ(AddRecentFile(full, "a"), RecentAddResult::AlreadyListed);
    EXPECT_EQ(full.back(), "A");
}

TEST(RecentFiles, CaseOfCyrillicAndLatinLettersIsIgnored) {
    EXPECT_TRUE(SamePathIgnoringCase("/дом/Файл Ё.hex", "/ДОМ/файл ё.HEX"));
    EXPECT_TRUE(SamePathIgnoringCase("/Übung/x", "/übung/X"));
    EXPECT_FALSE(SamePathIgnoringCase("/дом/файл", "/дом/фаил"));
    EXPECT_FALSE(SamePathIgnoringCase("/a/b", "/a/bc"));
    // Lone bytes, not valid UTF-8. They differ only by 0x20, as upper and lower case do in
    // Latin-1, so folding byte by byte would wrongly match them.
    EXPECT_FALSE(SamePathIgnoringCase("\xD0", "\xF0"));
}

// LF alone, CR alone and an empty name are each refused, and the list stays unchanged.
TEST(RecentFiles, PathWithALineBreakNeverEntersTheList) {
    List list = Opened({"/w/A.hex"});
    EXPECT_EQ(AddRecentFile(list, "/w/x\n[Options]\nPort=COM9.hex"), RecentAddResult::Refused);
    EXPECT_EQ(AddRecentFile(list, "/w/x\r.hex"), RecentAddResult::Refused);
    EXPECT_EQ(AddRecentFile(list, ""), RecentAddResult::Refused);
    EXPECT_EQ(list, List{"/w/A.hex"});
}

// Characters are counted, not bytes: ".бвг" is four characters in seven bytes and counts as an
// extension, while "абвг" fills all four places and leaves no dot. An unknown extension means
// binary, .eep means no format, and the five-character .srec is accepted as well.
TEST(OpenFileByName, FormatFollowsTheLastFourCharacters) {
    const std::vector<std::pair<std::string, std::optional<FileKind>>> cases = {
        {"/w/prog.hex", fkHex},         {"/w/PROG.HEX", fkHex},
        {"/w/prog.Hex", fkHex},         {"/w/prog.hEX", fkHex},
        {"/w/prog.bin", fkBin},         {"/w/prog.BiN", fkBin},
        {"/w/data.eep", std::nullopt},  {"/w/data.EEP", std::nullopt},
        {"/w/prog.he1", fkBin},         {".hex", fkHex},
        {"/w/файл.hex", fkHex},         {"/w/a.бвг", fkBin},
        {"/w/prog.he", std::nullopt},   {"/w/prog", std::nullopt},
        {"hex", std::nullopt},          {"", std::nullopt},
        {"/w/prog.hex ", std::nullopt}, {"/w/x.абвг", std::nullopt},
        {"/w/prog.ihx", fkHex},         {"/w/PROG.IHX", fkHex},
        {"/w/prog.s19", fkSrec},        {"/w/prog.S19", fkSrec},
        {"/w/prog.mot", fkSrec},        {"/w/prog.srec", fkSrec},
        {"/w/prog.SRec", fkSrec},       {".srec", fkSrec},
        {"/w/prog.rec", fkBin},         {"/w/prog.srec ", std::nullopt},
    };
    for (const auto& [name, kind] : cases) {
        EXPECT_EQ(FileKindByName(name), kind) << name;
    }
}

using ViewBuffer = std::array<uint8_t, FileImageSize + 1>;

class OpenByName : public testing::Test {
protected:
    TempDir dir;
    ProgramState state;
    ViewBuffer buffer{};

    void SetUp() override { state.CurrentChip = 4; } // AT89C2051, 2048 bytes
};

// The checksum brings the record's byte sum to zero: 01 + 11 = 12, and 100 - 12 = EE in hex. The
// file loads without an end record.
TEST_F(OpenByName, HexFileSetsKindAndName) {
    std::string path = dir.write("p.hex", ":0100000011EE\r\n");
    ASSERT_TRUE(OpenFileByName(path, buffer, state).ok());
    EXPECT_EQ(buffer[0], 0x11);
    EXPECT_EQ(state.FileKind, fkHex);
    EXPECT_EQ(state.FlashFileName, path);
}

// Count 04 covers two address bytes, one data byte and the checksum. 04 + AA = AE, whose
// complement is 51.
TEST_F(OpenByName, SRecordFileSetsKindAndName) {
    std::string path = dir.write("p.srec", "S1040000AA51\r\n");
    ASSERT_TRUE(OpenFileByName(path, buffer, state).ok());
    EXPECT_EQ(buffer[0], 0xAA);
    EXPECT_EQ(state.FileKind, fkSrec);
    EXPECT_EQ(state.FlashFileName, path);
}

TEST_F(OpenByName, OtherExtensionsLoadAsBinaryLargerThanTheChip) {
    std::string path = dir.write("d.img", std::string(3000, '\x01'));
    // Set to another kind first, so that fkBin below proves the call changed it.
    state.FileKind = fkHex;
    FileResult result = OpenFileByName(path, buffer, state);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.extent, 3000u);
    EXPECT_EQ(buffer[2999], 0x01);
    // The fixture's buffer starts zeroed, so 0xFF here shows that the load fills the space after
    // the data.
    EXPECT_EQ(buffer[3000], 0xFF);
    EXPECT_EQ(state.FileKind, fkBin);
    EXPECT_EQ(state.FlashFileName, path);
    EXPECT_EQ(state.FlashFileLength, 3000);
}

TEST_F(OpenByName, FailuresLeaveKindAndNameAlone) {
    state.FlashFileName = "/w/before.bin";
    // The contents are a valid record; the name alone causes the failure, as its last four
    // characters are "_hex".
    std::string noDot = dir.write("prog_hex", ":0100000011EE\r\n");
    // The bytes before the checksum add up to 06, which calls for FA, so FB is off by one.
    std::string badHex = dir.write("bad.hex", ":020000040000FB\r\n");
    std::string badSrec = dir.write("bad.s19", "S1040000AA52\r\n");
    EXPECT_EQ(OpenFileByName(noDot, buffer, state).status, FileStatus::FormatError);
    FileResult hexResult = OpenFileByName(badHex, buffer, state);
    EXPECT_EQ(hexResult.status, FileStatus::FormatError);
    EXPECT_EQ(hexResult.problem.line, 1u);
    FileResult srecResult = OpenFileByName(badSrec, buffer, state);
    EXPECT_EQ(srecResult.status, FileStatus::FormatError);
    EXPECT_EQ(srecResult.problem.fault, FormatFault::BadChecksum);
    FileResult missing = OpenFileByName(dir.file("gone.hex"), buffer, state);
    EXPECT_EQ(missing.status, FileStatus::IoError);
    EXPECT_EQ(missing.error, "Нет такого файла или папки");
    EXPECT_EQ(state.FlashFileName, "/w/before.bin");
    EXPECT_EQ(state.FileKind, fkBin);
}

} // namespace
