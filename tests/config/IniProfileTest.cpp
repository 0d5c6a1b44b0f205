/*
 * Checks INI handling at two levels: functions that look up or change one entry in a string, and a
 * class that does the same against a file. The string half is table-driven, comparing a whole
 * expected text or optional per row. The file half gives each test its own temporary directory and
 * mostly checks the raw bytes on disk, so a fault shared by reader and writer cannot hide. In both
 * halves a refused change has to be told apart from a successful one, and must leave the stored
 * text as it was.
 */
#include "platform/IniProfile.h"
#include "FileSizeLimit.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// The name becomes the suffix of the generated test's name, so it must be unique in the table and
// hold no blanks or punctuation.
struct FindCase {
    const char* name;
    std::string text;
    std::string section;
    std::string key;
    // nullopt means the entry was not found. It does not compare equal to an empty string, which
    // is what a key with nothing after its equals sign gives.
    std::optional<std::string> value;
};

class IniFind : public testing::TestWithParam<FindCase> {};

TEST_P(IniFind, FindsTheValue) {
    const FindCase& c = GetParam();
    EXPECT_EQ(IniFindValue(c.text, c.section, c.key), c.value);
}

// A lookup stops at the first match, for sections as well as keys. In FirstSectionWins the second
// [A] holds k=2, but the search stays in the first [A], which has only j, so the result is
// nullopt. The value starts after the first equals sign, so a later one, as in C:\a=b.hex, belongs
// to the value.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniFind,
    testing::Values(
        FindCase{"Plain", "[Options]\r\nPort=COM2\r\n", "Options", "Port", "COM2"},
        FindCase{"NamesIgnoreCase", "[oPTIONS]\r\nport=COM2\r\n", "Options", "PORT", "COM2"},
        FindCase{"BlanksAroundRemoved", "[Options]\r\n  Port \t=  COM2  \r\n", "Options", "Port",
                 "COM2"},
        FindCase{"TextAfterTheFirstEquals", "[F]\r\n0=C:\\a=b.hex\r\n", "F", "0", "C:\\a=b.hex"},
        FindCase{"EmptyValueIsNotMissing", "[Location]\r\nWorkDirectory=\r\n", "Location",
                 "WorkDirectory", ""},
        FindCase{"LfLineEnds", "[A]\nk=1\n[B]\nk=2\n", "B", "k", "2"},
        FindCase{"Utf8WithMark", "\xEF\xBB\xBF[Files]\r\n0=/дом/файл.hex\r\n", "Files", "0",
                 "/дом/файл.hex"},
        FindCase{"KeyInAnotherSection", "[A]\r\nk=1\r\n[B]\r\n", "B", "k", std::nullopt},
        FindCase{"MissingSection", "[A]\r\nk=1\r\n", "C", "k", std::nullopt},
        FindCase{"KeyBeforeAnySection", "k=1\r\n[A]\r\n", "A", "k", std::nullopt},
        FindCase{"CommentIsNoKey", "[A]\r\n;k=1\r\n", "A", "k", std::nullopt},
        FindCase{"LineWithoutEquals", "[A]\r\nk\r\n", "A", "k", std::nullopt},
        FindCase{"FirstKeyWins", "[A]\r\nk=1\r\nk=2\r\n", "A", "k", "1"},
        FindCase{"FirstSectionWins", "[A]\r\nj=1\r\n[B]\r\n[A]\r\nk=2\r\n", "A", "k", std::nullopt},
        FindCase{"SectionNameTrimmed", "[ Ports ]\r\nCOM1=/dev/ttyUSB0\r\n", "Ports", "COM1",
                 "/dev/ttyUSB0"},
        FindCase{"Empty", "", "A", "k", std::nullopt}),
    [](const testing::TestParamInfo<FindCase>& p) { return std::string(p.param.name); });

// The result is the complete text after the change, so damage to neighbouring lines, comments or
// line ends fails the case too. nullopt means the change is refused.
struct SetCase {
    const char* name;
    std::string text;
    std::string section;
    std::string key;
    std::string value;
    std::optional<std::string> result;
};

class IniSet : public testing::TestWithParam<SetCase> {};

TEST_P(IniSet, ChangesOnlyThatEntry) {
    const SetCase& c = GetParam();
    EXPECT_EQ(IniSetValue(c.text, c.section, c.key, c.value), c.result);
}

// A replaced line is rewritten with the caller's spelling and no blanks: "K = old" becomes
// "k=new", while the header stays [A] although "a" was asked for. A last line without a line break
// gets one before the new entry, and the entry itself then ends without one; a newly added section
// does end with a break. The refused rows hold characters that would make the written line read
// back as something else.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniSet,
    testing::Values(
        SetCase{"NewFile", "", "Options", "Port", "x", "[Options]\r\nPort=x\r\n"},
        SetCase{"ReplacedInPlace", "; mine\r\n[A]\r\nj=1\r\nK = old\r\nl=3\r\n[B]\r\n", "a", "k",
                "new", "; mine\r\n[A]\r\nj=1\r\nk=new\r\nl=3\r\n[B]\r\n"},
        SetCase{"AddedAtTheEndOfItsSection", "[A]\r\nj=1\r\n\r\n[B]\r\nm=2\r\n", "A", "k", "v",
                "[A]\r\nj=1\r\nk=v\r\n\r\n[B]\r\nm=2\r\n"},
        SetCase{"AddedToTheLastSection", "[A]\r\nj=1", "A", "k", "v", "[A]\r\nj=1\r\nk=v"},
        SetCase{"LastLineEndsInALoneCr", "[A]\r\nj=1\r", "A", "k", "v", "[A]\r\nj=1\r\nk=v"},
        SetCase{"NewSectionAfterALoneCr", "[A]\r\nj=1\r", "B", "k", "v",
                "[A]\r\nj=1\r\n[B]\r\nk=v\r\n"},
        SetCase{"NewSectionAtTheEnd", "[A]\r\nj=1", "B", "k", "v", "[A]\r\nj=1\r\n[B]\r\nk=v\r\n"},
        SetCase{"LfFileStaysLf", "[A]\nj=1\n", "A", "k", "v", "[A]\nj=1\nk=v\n"},
        SetCase{"MarkKept", "\xEF\xBB\xBF", "A", "k", "v", "\xEF\xBB\xBF[A]\r\nk=v\r\n"},
        SetCase{"Utf8Value", "", "Files", "0", "/дом/файл.hex", "[Files]\r\n0=/дом/файл.hex\r\n"},
        SetCase{"LineBreakInValue", "", "Files", "0", "a\r\n[Options]", std::nullopt},
        SetCase{"LfInValue", "", "Files", "0", "a\nPort=COM9", std::nullopt},
        SetCase{"EqualsInKey", "", "A", "k=j", "v", std::nullopt},
        SetCase{"CommentKey", "", "A", ";k", "v", std::nullopt},
        SetCase{"BracketInSection", "", "A]", "k", "v", std::nullopt},
        SetCase{"EmptyKey", "", "A", "", "v", std::nullopt}),
    [](const testing::TestParamInfo<SetCase>& p) { return std::string(p.param.name); });

TEST(IniParseInteger, DecimalWithinThirtyTwoBitsOnly) {
    // The two 32-bit limits parse, and 2147483648, one above the top, gives nullopt instead of
    // wrapping or being clamped. One leading plus is accepted, but "+-1" is not, which catches a
    // parser that drops the plus and then accepts a minus.
    const std::vector<std::pair<std::string, std::optional<int32_t>>> cases = {
        {"0", 0},
        {"14", 14},
        {"-1", -1},
        {"+5", 5},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"2147483648", std::nullopt},
        {"0x10", std::nullopt},
        {"1.5", std::nullopt},
        {"+-1", std::nullopt},
        {"+", std::nullopt},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(IniParseInteger(text), value) << '"' << text << '"';
    }
}

TEST(IniProfileFile, FirstWriteCreatesTheFileAndEveryWriteReachesIt) {
    TempDir dir;
    IniProfile ini(dir.file("Tarnix.ini"));
    EXPECT_EQ(ini.readString("Options", "Port", "x"), "x");
    // Reading gives the caller's default for a missing file and must not create that file as a
    // side effect.
    EXPECT_FALSE(std::filesystem::exists(ini.path()));

    ASSERT_TRUE(ini.writeString("Options", "Port", "COM1").ok);
    EXPECT_EQ(TempDir::read(ini.path()), "[Options]\r\nPort=COM1\r\n");
    ASSERT_TRUE(ini.writeInteger("Position", "Top", -3).ok);
    ASSERT_TRUE(ini.writeBool("Options", "NotEndMessage", true).ok);
    // NotEndMessage was written after [Position] had been added, yet it belongs at the end of the
    // existing [Options] section, not at the end of the file.
    EXPECT_EQ(TempDir::read(ini.path()),
              "[Options]\r\nPort=COM1\r\nNotEndMessage=1\r\n[Position]\r\nTop=-3\r\n");
    // A new object has to fetch the value from disk, so this cannot pass on anything the first
    // object remembers. The lower-case names also check that case is ignored.
    EXPECT_EQ(IniProfile(ini.path()).readInteger("position", "top", -1), -3);
}

TEST(IniProfileFile, IntegersAndBooleansThatAreNoNumbersGiveTheDefault) {
    TempDir dir;
    IniProfile ini(dir.write("Tarnix.ini", "[S]\nn=12abc\nb2=2\nb0=0\nbx=yes\nneg=-7\n"));
    EXPECT_EQ(ini.readInteger("S", "n", -1), -1);
    EXPECT_EQ(ini.readInteger("S", "neg", -1), -7);
    EXPECT_EQ(ini.readInteger("S", "missing", -1), -1);
    EXPECT_TRUE(ini.readBool("S", "b2", false));
    EXPECT_FALSE(ini.readBool("S", "b0", true));
    EXPECT_FALSE(ini.readBool("S", "bx", false));
    // Asking for bx with both defaults shows that "yes" yields the default itself and not a fixed
    // false.
    EXPECT_TRUE(ini.readBool("S", "bx", true));
}

TEST(IniProfileFile, WriteIntoAPlaceThatCannotHoldAFileFailsWithTheReason) {
    TempDir dir;
    // A plain file stands where the path needs a directory, so nothing can be opened or created
    // below it.
    std::string notADir = dir.write("plain", "");
    IniProfile ini(notADir + "/Tarnix.ini");
    FileIoResult result = ini.writeString("Options", "Port", "COM1");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, NotADirectoryReason);
    EXPECT_EQ(ini.readString("Options", "Port", "x"), "x");
}

TEST(IniProfileFile, FileThatCannotBeReadIsNeverOverwritten) {
    TempDir dir;
    // A directory under the INI file's name makes reading fail although the name exists. That must
    // not be taken for a missing file, which a write would simply create.
    std::filesystem::create_directory(dir.file("Tarnix.ini"));
    IniProfile ini(dir.file("Tarnix.ini"));
    EXPECT_FALSE(ini.writeString("Options", "Port", "COM1").ok);
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("Tarnix.ini")));
}

TEST(IniProfileFile, RefusedValueLeavesTheFileAlone) {
    TempDir dir;
    IniProfile ini(dir.write("Tarnix.ini", "[Files]\r\n0=a\r\n"));
    // Written as it stands, this value would add an [Options] section with Port=COM9 to the file.
    FileIoResult result = ini.writeString("Files", "1", "b\r\n[Options]\r\nPort=COM9");
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(TempDir::read(ini.path()), "[Files]\r\n0=a\r\n");
}

} // namespace

namespace {

#ifndef _WIN32 // the file size limit is POSIX only
TEST(IniProfileFile, ValueAlreadyStoredNeedsNoWrite) {
    TempDir dir;
    IniProfile ini(dir.write("Tarnix.ini", "[Options]\r\nPort=COM1\r\n"));
    // With a limit of zero bytes no data can be written, so the first call succeeds only if it
    // finds the value already stored and skips the write. The second call proves that the limit
    // does bite. The limit must start after the file is prepared, or the setup itself would fail.
    FileSizeLimit noWrites(0);
    EXPECT_TRUE(ini.writeString("options", "Port", "COM1").ok);
    EXPECT_FALSE(ini.writeString("Options", "Port", "COM2").ok);
}
#endif

} // namespace
