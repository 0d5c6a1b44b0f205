/*
 * Checks how the program's settings travel between the INI file and memory, and where that file is
 * placed. Most tests put a file in a temporary directory, load it into a ProgramState and a
 * WindowSettings, and compare both the fields and the exact text left on disk, because loading may
 * itself write corrections back. Saving tests go the other way and then load into fresh objects,
 * so that a value must have passed through the file. Failure tests check that settings stay usable
 * in memory and that the user is told only once. The remaining tests cover the choice of directory
 * and the lookup of ports, mostly without the fixture.
 */
#include "config/Configuration.h"
#include "EnvironmentVariable.h"
#include "FileSizeLimit.h"
#include "TempDir.h"
#include "config/ConfigTexts.h"
#include "config/LanguageSetting.h"
#include "platform/IniProfile.h"
#include "platform/Utf8File.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// The exact bytes a first run leaves, with CRLF line ends and keys in writing order. Of the
// options only Port appears: NotEndMessage, ReadAfterErase, EraseBeforeWrite and VerifyAfterWrite
// take defaults in memory without being written.
const std::string FirstRunFile =
    "[Location]\r\nWorkDirectory=\r\n"
    "[Options]\r\nPort=x\r\n"
    "[Position]\r\nState=UserDefined\r\nTop=14\r\nLeft=49\r\nWidth=540\r\nHeight=495\r\n"
    "[Font]\r\nName1=FixedSys\r\nSize1=9\r\nName2=FixedSys\r\nSize2=9\r\n";

// GoogleTest builds a new fixture object for each test, so a test starts with its own directory
// and default settings, and nothing loaded by one test reaches the next.
class Config : public testing::Test {
protected:
    // ProgramDir has to end in a separator, because the file name is appended directly:
    // "/tmp/cfg/" gives "/tmp/cfg/Tarnix.ini".
    void SetUp() override { state.ProgramDir = dir.path() + DirSeparator; }

    std::string iniPath() const { return dir.file("Tarnix.ini"); }
    void writeIni(const std::string& text) { dir.write("Tarnix.ini", text); }
    std::string ini() const { return TempDir::read(iniPath()); }

    // Loads into the fixture's own objects, so a second call in the same test starts from what the
    // first one left there.
    ConfigResult load() { return LoadConfiguration(state, windows); }

    TempDir dir;
    ProgramState state;
    WindowSettings windows;
};

TEST_F(Config, FirstRunWritesTheDefaultsAndUsesTheProgramDirectory) {
    ConfigResult result = load();
    EXPECT_TRUE(result.written);
    EXPECT_EQ(result.fileName, iniPath());
    EXPECT_EQ(ini(), FirstRunFile);

    // Memory and file differ here on purpose: the key is written empty, while the running program
    // gets its own directory as the work directory.
    EXPECT_EQ(state.WorkDirectory, state.ProgramDir);
    EXPECT_FALSE(state.NotEndMessage);
    EXPECT_FALSE(state.ReadAfterErase);
    EXPECT_FALSE(state.EraseBeforeWrite);
    EXPECT_TRUE(state.VerifyAfterWrite);
    EXPECT_EQ(state.ConfiguredPort, "x");
    EXPECT_EQ(state.SavedPlacement, (WindowPlacement{14, 49, 540, 495, false}));
    EXPECT_EQ(windows.FlashFont, (ViewFont{"FixedSys", 9}));
    EXPECT_EQ(windows.EepromFont, (ViewFont{"FixedSys", 9}));
    EXPECT_TRUE(state.RecentFiles.empty());
}

TEST_F(Config, SecondRunReadsTheFirstRunFileWithoutChangingIt) {
    load();
    // New objects are needed, since the first load already filled the fixture's state and would
    // hide a value that was not read.
    ProgramState again;
    again.ProgramDir = state.ProgramDir;
    WindowSettings windowsAgain;
    LoadConfiguration(again, windowsAgain);
    EXPECT_EQ(ini(), FirstRunFile);
    EXPECT_EQ(again.WorkDirectory, ""); // written empty, and an empty value is not missing
}

// A file that lacks none of the keys a load would add, so loading it changes nothing. The port,
// the bounds, the fonts and VerifyAfterWrite differ from the first run defaults, which shows that
// they came from the file. Many tests derive their input from this text by changing one entry.
const std::string CompleteFile =
    "[Location]\r\nWorkDirectory=/home/u/work/\r\n"
    "[Options]\r\nNotEndMessage=0\r\nReadAfterErase=0\r\nEraseBeforeWrite=0\r\nPort=COM2\r\n"
    "VerifyAfterWrite=0\r\n"
    "[Position]\r\nState=UserDefined\r\nTop=100\r\nLeft=200\r\nWidth=640\r\nHeight=480\r\n"
    "[Font]\r\nName1=Courier\r\nSize1=10\r\nName2=Mono\r\nSize2=11\r\n";

// Changes the first occurrence only, in a copy. The searched text must be present: otherwise find
// returns npos and std::string::replace throws std::out_of_range, so a mistyped key stops the test
// instead of leaving the input unchanged.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

// One input file with what must be found in memory and on disk after loading it. An empty
// fileAfter stands for "unchanged", so a case cannot use it to expect an empty file.
struct LoadCase {
    const char* name;
    std::string file;
    // Runs after the load on the filled objects; its expectations report failures under the name
    // of the case.
    std::function<void(const ProgramState&, const WindowSettings&)> expect;
    std::string fileAfter; // the file after the load; empty: unchanged
};

class ConfigLoad : public Config, public testing::WithParamInterface<LoadCase> {};

TEST_P(ConfigLoad, ReadsAndWritesBack) {
    const LoadCase& c = GetParam();
    writeIni(c.file);
    // True is expected even for files that need no correction, so the flag means that no write
    // failed, not that the file changed.
    EXPECT_TRUE(load().written);
    c.expect(state, windows);
    EXPECT_EQ(ini(), c.fileAfter.empty() ? c.file : c.fileAfter);
}

// The last argument turns the name field into part of the test name, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigLoad,
    testing::Values(
        LoadCase{"CompleteFile", CompleteFile,
                 [](const ProgramState& s, const WindowSettings& w) {
                     EXPECT_EQ(s.WorkDirectory, "/home/u/work/");
                     EXPECT_EQ(s.ConfiguredPort, "COM2");
                     EXPECT_FALSE(s.VerifyAfterWrite);
                     EXPECT_EQ(s.SavedPlacement, (WindowPlacement{100, 200, 640, 480, false}));
                     EXPECT_EQ(w.FlashFont, (ViewFont{"Courier", 10}));
                     EXPECT_EQ(w.EepromFont, (ViewFont{"Mono", 11}));
                 },
                 ""},
        LoadCase{"TopAndLeftZeroBecome14And49",
                 Replace(Replace(CompleteFile, "Top=100", "Top=0"), "Left=200", "Left=0"),
                 [](const ProgramState& s, const WindowSettings&) {
                     // A stored zero counts as no position. The defaults replace it in memory and
                     // are also written back, so Top=0 becomes Top=14 on disk.
                     EXPECT_EQ(s.SavedPlacement.Top, 14);
                     EXPECT_EQ(s.SavedPlacement.Left, 49);
                 },
                 Replace(Replace(CompleteFile, "Top=100", "Top=14"), "Left=200", "Left=49")},
        LoadCase{"NegativeSizeBecomesTheDefault", Replace(CompleteFile, "Height=480", "Height=-5"),
                 [](const ProgramState& s, const WindowSettings&) {
                     // The expected file is the text before "Height=480", the new entry, and the
                     // text after it; the 10 skipped characters are the length of "Height=480".
                     EXPECT_EQ(s.SavedPlacement.Height, 495);
                 },
                 CompleteFile.substr(0, CompleteFile.find("Height=480")) + "Height=495" +
                     CompleteFile.substr(CompleteFile.find("Height=480") + 10)},
        LoadCase{"MaximizedExactly", Replace(CompleteFile, "State=UserDefined", "State=Maximized"),
                 [](const ProgramState& s, const WindowSettings&) {
                     // Only this exact spelling counts as maximized; the bounds in the file still
                     // hold the normal size.
                     EXPECT_TRUE(s.SavedPlacement.Maximized);
                 },
                 ""},
        LoadCase{"MaximizedInLowerCaseIsNormal",
                 Replace(CompleteFile, "State=UserDefined", "State=maximized"),
                 [](const ProgramState& s, const WindowSettings&) {
                     // The comparison is case-sensitive. The unknown word is read as a normal
                     // window but is not corrected in the file.
                     EXPECT_FALSE(s.SavedPlacement.Maximized);
                 },
                 ""},
        LoadCase{"NameXIsMissing", Replace(CompleteFile, "Name1=Courier", "Name1=x"),
                 [](const ProgramState&, const WindowSettings& w) {
                     // For a font name "x" marks a missing value, so the default replaces it on
                     // disk too. For Port the same "x" is the default itself and stays.
                     EXPECT_EQ(w.FlashFont.FontName, "FixedSys");
                 },
                 Replace(CompleteFile, "Name1=Courier", "Name1=FixedSys")},
        LoadCase{"FilesReadUpToTheFirstMissingKey",
                 CompleteFile + "[Files]\r\n0=/w/C.hex\r\n1=/w/B.bin\r\n3=/w/A.hex\r\n",
                 [](const ProgramState& s, const WindowSettings&) {
                     // Reading counts up from 0 and stops at the first gap. Key 2 is absent, so
                     // key 3 is not reached, yet its line stays in the file.
                     EXPECT_EQ(s.RecentFiles, (std::vector<std::string>{"/w/C.hex", "/w/B.bin"}));
                 },
                 ""},
        LoadCase{
            "FilesBeyondSixAreCut",
            CompleteFile + "[Files]\r\n0=a\r\n1=b\r\n2=c\r\n3=d\r\n4=e\r\n5=f\r\n6=g\r\n7=h\r\n",
            [](const ProgramState& s, const WindowSettings&) {
                // Eight entries are stored and the first six are taken. The limit applies to the
                // list in memory; g and h stay on disk.
                EXPECT_EQ(s.RecentFiles, (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
            },
            ""},
        LoadCase{"BooleanTwoIsTrue", Replace(CompleteFile, "NotEndMessage=0", "NotEndMessage=2"),
                 [](const ProgramState& s, const WindowSettings&) { EXPECT_TRUE(s.NotEndMessage); },
                 ""},
        LoadCase{"NonNumberInAnIntegerKeyIsMissing",
                 Replace(CompleteFile, "Width=640", "Width=wide"),
                 [](const ProgramState& s, const WindowSettings&) {
                     // Text in an integer key is treated like an absent key, so the default is
                     // used and written back. A boolean key behaves differently: "yes" reads as
                     // false and is left as it stands.
                     EXPECT_EQ(s.SavedPlacement.Width, 540);
                 },
                 Replace(CompleteFile, "Width=640", "Width=540")},
        LoadCase{
            "NonNumberInABooleanKeyIsFalseAndStays",
            Replace(CompleteFile, "ReadAfterErase=0", "ReadAfterErase=yes"),
            [](const ProgramState& s, const WindowSettings&) { EXPECT_FALSE(s.ReadAfterErase); },
            ""},
        LoadCase{
            "PortXIsWrittenAgain", Replace(CompleteFile, "Port=COM2", "Port=x"),
            [](const ProgramState& s, const WindowSettings&) { EXPECT_EQ(s.ConfiguredPort, "x"); },
            ""},
        LoadCase{"MissingKeysAddedToTheirSections",
                 "; my settings\r\n[Position]\r\nTop=100\r\n\r\n[Extra]\r\nkeep=me\r\n",
                 [](const ProgramState& s, const WindowSettings&) {
                     // Missing keys join an existing section after its last entry and before the
                     // blank line, while missing sections go to the end. Comments, unknown
                     // sections and the existing Top=100 survive. The absent boolean options are
                     // not added.
                     EXPECT_EQ(s.SavedPlacement.Top, 100);
                 },
                 "; my "
                 "settings\r\n[Position]\r\nTop=100\r\nState=UserDefined\r\nLeft=49\r\nWidth="
                 "540\r\nHeight=495\r\n"
                 "\r\n[Extra]\r\nkeep=me\r\n[Location]\r\nWorkDirectory=\r\n[Options]\r\nPort=x\r\n"
                 "[Font]\r\nName1=FixedSys\r\nSize1=9\r\nName2=FixedSys\r\nSize2=9\r\n"}),
    [](const testing::TestParamInfo<LoadCase>& p) { return std::string(p.param.name); });

TEST_F(Config, BooleanStoredAsTwoIsSavedAsOne) {
    writeIni(Replace(CompleteFile, "NotEndMessage=0", "NotEndMessage=2"));
    load();
    // Saving takes the port from PortName, not from ConfiguredPort, so a test that saves sets it
    // to control the Port line. Loading alone leaves the 2 in the file; it is the save that
    // normalises it to 1.
    state.PortName = "COM2";
    EXPECT_TRUE(SaveConfiguration(state, windows).written);
    EXPECT_NE(ini().find("NotEndMessage=1\r\n"), std::string::npos);
}

TEST_F(Config, SaveWritesEveryKeyWithThePortInUse) {
    state.WorkDirectory = "/home/u/прошивки/";
    state.NotEndMessage = true;
    state.EraseBeforeWrite = true;
    // The two ports differ to show which one is stored: ConfiguredPort came from the settings,
    // PortName is the port in use, and the file must end up with COM1.
    state.ConfiguredPort = "COM3";
    state.PortName = "COM1";
    state.RecentFiles = {"/w/C.hex", "/w/B.bin"};
    windows.FlashFont = {"DejaVu Sans Mono", 12};
    windows.Top = 30;
    windows.Left = 40;
    windows.Width = 700;
    windows.Height = 500;
    EXPECT_TRUE(SaveConfiguration(state, windows).written);
    // Comparing the whole file also proves that ByteLog, Language, [Serial] and [Log] stay out
    // while they hold their defaults. In a new [Files] section the higher index is written first,
    // but key 0 is still the first entry of RecentFiles.
    EXPECT_EQ(
        ini(),
        "[Location]\r\nWorkDirectory=/home/u/прошивки/\r\n"
        "[Options]\r\nNotEndMessage=1\r\nReadAfterErase=0\r\nEraseBeforeWrite=1\r\nPort=COM1\r\n"
        "VerifyAfterWrite=1\r\n"
        "[Position]\r\nState=UserDefined\r\nTop=30\r\nLeft=40\r\nWidth=700\r\nHeight=500\r\n"
        "[Font]\r\nName1=DejaVu Sans Mono\r\nSize1=12\r\nName2=FixedSys\r\nSize2=9\r\n"
        "[Files]\r\n1=/w/B.bin\r\n0=/w/C.hex\r\n");

    // Reading back into fresh objects shows that the text, including the Cyrillic path, yields the
    // same values.
    ProgramState loaded;
    loaded.ProgramDir = state.ProgramDir;
    WindowSettings loadedWindows;
    LoadConfiguration(loaded, loadedWindows);
    EXPECT_EQ(loaded.WorkDirectory, state.WorkDirectory);
    EXPECT_EQ(loaded.RecentFiles, state.RecentFiles);
    EXPECT_EQ(loaded.ConfiguredPort, "COM1");
    EXPECT_EQ(loaded.SavedPlacement, (WindowPlacement{30, 40, 700, 500, false}));
    EXPECT_EQ(loadedWindows.FlashFont, windows.FlashFont);
}

TEST_F(Config, SaveWhileMaximizedStoresTheLastNormalBounds) {
    state.PortName = "COM1";
    state.SavedPlacement = {100, 200, 640, 480, false};
    // With WindowNormal false the current bounds are those of the full screen. Storing 1920 by
    // 1080 would lose the size to restore to, so SavedPlacement supplies the bounds and only the
    // state becomes Maximized.
    windows.WindowNormal = false;
    windows.Top = 0;
    windows.Left = 0;
    windows.Width = 1920;
    windows.Height = 1080;
    SaveConfiguration(state, windows);

    ProgramState loaded;
    loaded.ProgramDir = state.ProgramDir;
    WindowSettings loadedWindows;
    LoadConfiguration(loaded, loadedWindows);
    EXPECT_EQ(loaded.SavedPlacement, (WindowPlacement{100, 200, 640, 480, true}));
    EXPECT_NE(ini().find("State=Maximized\r\nTop=100\r\nLeft=200\r\nWidth=640\r\nHeight=480\r\n"),
              std::string::npos);
}

TEST_F(Config, SavingTwiceGivesTheSameFile) {
    load();
    state.PortName = "COM1";
    state.RecentFiles = {"/w/a.hex"};
    SaveConfiguration(state, windows);
    // The first save may still change the file that load created, so the comparison starts from
    // the text after it. The second save must then rewrite the same bytes, without adding or
    // moving keys.
    const std::string first = ini();
    SaveConfiguration(state, windows);
    EXPECT_EQ(ini(), first);
}

TEST_F(Config, OtherSectionsCommentsAndStaleFilesKeysAreKept) {
    // The foreign section and the comment come before the known sections, so a save that rebuilt
    // the file from its own keys would lose them.
    const std::string file = "; Tarnix settings\r\n[Ports]\r\nCOM1=/dev/ttyUSB0\r\n\r\n" +
                             CompleteFile + "[Files]\r\n0=/w/a.hex\r\n1=/w/b.hex\r\n2=/w/c.hex\r\n";
    writeIni(file);
    load();
    state.PortName = "COM2";
    state.RecentFiles = {"/w/new.hex"};
    // Saving a normal window stores the bounds from the window settings, and loading fills only
    // SavedPlacement. Without this copy the [Position] lines would change and the comparison below
    // would fail.
    windows.Top = state.SavedPlacement.Top;
    windows.Left = state.SavedPlacement.Left;
    windows.Width = state.SavedPlacement.Width;
    windows.Height = state.SavedPlacement.Height;
    SaveConfiguration(state, windows);
    // Only key 0 is replaced. The new list has one entry, but keys 1 and 2 keep their old lines.
    EXPECT_EQ(ini(), Replace(file, "0=/w/a.hex", "0=/w/new.hex"));
}

TEST_F(Config, LineBreaksNeverReachTheFile) {
    state.PortName = "COM1";
    // Written as it is, this value would close its line and open a second [Options] section with
    // another port. The whole value is dropped and the key is stored empty, instead of being cut
    // at the break.
    state.WorkDirectory = "/w/x\r\n[Options]\r\nPort=COM9\r\n";
    // The break inside the second entry would create another key 0, so its text must not appear in
    // the file.
    state.RecentFiles = {"/w/a.hex", "/w/b\n0=forged.hex"};
    EXPECT_TRUE(SaveConfiguration(state, windows).written);
    const std::string text = ini();
    EXPECT_NE(text.find("[Location]\r\nWorkDirectory=\r\n"), std::string::npos);
    EXPECT_EQ(text.find("COM9"), std::string::npos);
    EXPECT_EQ(text.find("forged"), std::string::npos);
}

TEST_F(Config, UnwritableDirectoryKeepsTheSettingsInMemoryAndTellsOnce) {
    // No file can be created below a plain file, so the write fails on each platform without
    // depending on access rights.
    state.ProgramDir = dir.write("plain", "") + DirSeparator; // a file where a directory should be
    ConfigResult loaded = load();
    EXPECT_FALSE(loaded.written);
    EXPECT_EQ(loaded.fileName, state.ProgramDir + "Tarnix.ini");
    EXPECT_EQ(loaded.reason, NotADirectoryReason);
    // The load still completes: the defaults are in place even though nothing could be stored.
    EXPECT_EQ(state.SavedPlacement, (WindowPlacement{14, 49, 540, 495, false}));
    EXPECT_EQ(state.WorkDirectory, state.ProgramDir);

    // The notice object remembers that it has spoken. The failed load uses up its one message, so
    // the failed save checked below with the same object returns none.
    ConfigFailureNotice notice;
    std::optional<MessageRequest> message = notice.check(loaded);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->caption, ConfigTexts::WriteFailedCaption);
    EXPECT_EQ(message->icon, MessageIcon::Warning);
    EXPECT_NE(message->text.find(loaded.fileName), std::string::npos);
    EXPECT_NE(message->text.find(NotADirectoryReason), std::string::npos);
    // Position 0 means that the message starts with this sentence; the file name and the reason
    // need only occur somewhere in the text.
    EXPECT_EQ(message->text.find("Не удалось записать файл настроек "), 0u);

    state.PortName = "COM1";
    ConfigResult saved = SaveConfiguration(state, windows);
    EXPECT_FALSE(saved.written);
    EXPECT_FALSE(notice.check(saved));
    EXPECT_FALSE(notice.check(saved));
}

#ifndef _WIN32 // the file size limit is POSIX only
TEST_F(Config, FileThatCannotBeWrittenKeepsEverySettingItHolds) {
    // Top=0 makes the load want to correct the file, so a write is certain to be tried. With a
    // complete and valid file there would be nothing to fail.
    const std::string file =
        Replace(CompleteFile, "Top=100", "Top=0") + "[Files]\r\n0=/w/a.hex\r\n";
    writeIni(file);
    ConfigResult result;
    {
        FileSizeLimit limit(0); // every write fails, the way a read-only file would
        result = load();
    }
    EXPECT_FALSE(result.written);
    EXPECT_EQ(result.reason, "Файл слишком велик");
    // The failed correction must leave the old text whole, not a shortened or empty file. Memory
    // has the corrected Top of 14 while the disk keeps Top=0.
    EXPECT_EQ(ini(), file);
    EXPECT_EQ(state.WorkDirectory, "/home/u/work/");
    EXPECT_EQ(state.ConfiguredPort, "COM2");
    EXPECT_EQ(state.SavedPlacement, (WindowPlacement{14, 200, 640, 480, false}));
    EXPECT_EQ(windows.FlashFont, (ViewFont{"Courier", 10}));
    EXPECT_EQ(state.RecentFiles, std::vector<std::string>{"/w/a.hex"});
}
#endif

// A file that is there but cannot be read is told as unreadable, and nothing overwrites it.
TEST_F(Config, UnreadableFileIsToldAsUnreadableAndKeptAsItIs) {
    // Each case builds its own obstacle at the path of the settings file and names the reason the
    // user should see.
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> make;
        std::string reason;
    };
    const Case cases[] = {
        {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); },
         "Это папка, а не файл"},
        {"far too large",
         [](const std::string& path) {
             // The content is valid at its start, so if the oversized file were read after all,
             // the port would be COM2 and not the default "x".
             std::ofstream(path) << "[Options]\r\nPort=COM2\r\n";
             // Growing the file by resizing puts it one byte over the limit without writing a
             // megabyte of text.
             std::filesystem::resize_file(path, IniProfile::MaxSize + 1);
         },
         "Файл слишком велик: больше 1048576 байт"},
    };
    for (const Case& c : cases) {
        // Clears the folder or file of the previous case; remove_all also accepts a path that does
        // not exist, as in the first round.
        std::filesystem::remove_all(iniPath());
        c.make(iniPath());
        // Taken after the obstacle is made and before the load, so the final comparison covers
        // both the load and the save.
        const auto before = std::filesystem::last_write_time(iniPath());
        // The cases share one fixture, so the port and other settings of the previous round must
        // be reset by hand.
        state = ProgramState{};
        state.ProgramDir = dir.path() + DirSeparator;
        ConfigResult loaded = load();
        EXPECT_FALSE(loaded.readable) << c.name;
        EXPECT_EQ(loaded.reason, c.reason) << c.name;
        EXPECT_EQ(state.ConfiguredPort, "x") << c.name;

        // A new notice for each case, because one that has already reported would stay silent.
        ConfigFailureNotice notice;
        std::optional<MessageRequest> message = notice.check(loaded);
        ASSERT_TRUE(message) << c.name;
        EXPECT_EQ(message->text, "Не удалось прочитать файл настроек " + iniPath() + "\r\n" +
                                     c.reason +
                                     "\r\n\r\nПрограмма продолжит работу с настройками по "
                                     "умолчанию, но изменённые настройки не будут сохранены.");
        state.PortName = "COM1";
        EXPECT_FALSE(notice.check(SaveConfiguration(state, windows)));
        EXPECT_EQ(std::filesystem::last_write_time(iniPath()), before) << c.name;
    }
}

TEST(ConfigFolder, CyrillicLettersAndSpacesInThePath) {
    TempDir dir;
    ProgramState state;
    state.ProgramDir = dir.path() + "/Настройки Ивана/";
    // The conversion matters on Windows, where a path made from a plain std::string is read in the
    // system code page and not as UTF-8.
    std::filesystem::create_directory(PathFromUtf8(state.ProgramDir));
    WindowSettings windows;
    ASSERT_TRUE(LoadConfiguration(state, windows).written);
    state.PortName = "COM3";
    state.RecentFiles = {dir.path() + "/Мои образы/мигалка 1.hex"};
    ASSERT_TRUE(SaveConfiguration(state, windows).written);

    ProgramState again;
    again.ProgramDir = state.ProgramDir;
    ConfigResult loaded = LoadConfiguration(again, windows);
    EXPECT_TRUE(loaded.written && loaded.readable) << loaded.reason;
    EXPECT_EQ(again.ConfiguredPort, "COM3");
    EXPECT_EQ(again.RecentFiles, state.RecentFiles);
    // The saved file has no [Ports] section, so the lookup finds no device.
    EXPECT_EQ(PortsLookup(ConfigFilePath(state.ProgramDir))("COM1"), std::nullopt);
}

TEST(ConfigLocation, EnvironmentOverridesTheExecutableDirectory) {
    // The second argument is the override from the environment. Null and empty both count as
    // unset, and a separator is added only where the path lacks one.
    EXPECT_EQ(ProgramDirectory("/opt/tarnix/bin", nullptr), "/opt/tarnix/bin" + DirSeparator);
    EXPECT_EQ(ProgramDirectory("/opt/tarnix/bin/", nullptr), "/opt/tarnix/bin/");
    EXPECT_EQ(ProgramDirectory("/opt/tarnix/bin", ""), "/opt/tarnix/bin" + DirSeparator);
    EXPECT_EQ(ProgramDirectory("/opt/tarnix/bin", "/home/u/.config/tarnix"),
              "/home/u/.config/tarnix" + DirSeparator);
    EXPECT_EQ(ProgramDirectory("/opt/tarnix/bin", "/tmp/cfg/"), "/tmp/cfg/");
    EXPECT_EQ(ConfigFilePath("/tmp/cfg/"), "/tmp/cfg/Tarnix.ini");
}

// One set of inputs for the choice of directory. A null pointer stands for an unset variable,
// which is kept apart from an empty one so that both can be tested.
struct PlaceCase {
    const char* what;
    std::string exeDir;
    const char* configDirEnv;
    const char* xdgConfigHome;
    const char* home;
    bool writable;
    std::string expected;
};

#ifndef _WIN32 // the XDG rule; Windows keeps the file beside the program
// The cases fix an order. TARNIX_CONFIG_DIR wins if not empty. Next comes the executable's
// directory, if it is writable and its last component is not "bin". Then an absolute
// XDG_CONFIG_HOME, then HOME with ".config", and at last the executable's directory again. So
// "/tmp/prefix/bin/" moves to HOME although it is writable, while "/home/u/robin" stays.
TEST(ConfigLocation, InstalledProgramsUseTheUserConfigurationDirectory) {
    const PlaceCase cases[] = {
        {"build folder", "/src/tarnix/build/src/app/", nullptr, "/x", "/home/u", true,
         "/src/tarnix/build/src/app/"},
        {"unpacked folder", "/home/u/tarnix-0.1", nullptr, nullptr, "/home/u", true,
         "/home/u/tarnix-0.1/"},
        {"installed under a prefix", "/usr/local/bin", nullptr, nullptr, "/home/u", true,
         "/home/u/.config/tarnix/"},
        {"installed, prefix writable", "/tmp/prefix/bin/", nullptr, nullptr, "/home/u", true,
         "/home/u/.config/tarnix/"},
        {"read-only folder", "/opt/tarnix", nullptr, nullptr, "/home/u", false,
         "/home/u/.config/tarnix/"},
        {"XDG_CONFIG_HOME wins over HOME", "/usr/bin", nullptr, "/home/u/cfg", "/home/u", false,
         "/home/u/cfg/tarnix/"},
        {"XDG_CONFIG_HOME with a slash", "/usr/bin", nullptr, "/home/u/cfg/", "/home/u", false,
         "/home/u/cfg/tarnix/"},
        {"empty XDG_CONFIG_HOME", "/usr/bin", nullptr, "", "/home/u", false,
         "/home/u/.config/tarnix/"},
        {"relative XDG_CONFIG_HOME ignored", "/usr/bin", nullptr, "cfg", "/home/u", false,
         "/home/u/.config/tarnix/"},
        {"no HOME: beside the executable", "/usr/bin", nullptr, nullptr, nullptr, false,
         "/usr/bin/"},
        {"empty HOME", "/usr/bin", nullptr, nullptr, "", false, "/usr/bin/"},
        {"HOME is the root", "/usr/bin", nullptr, nullptr, "/", false, "/.config/tarnix/"},
        {"TARNIX_CONFIG_DIR wins when installed", "/usr/bin", "/tmp/cfg", "/home/u/cfg", "/home/u",
         false, "/tmp/cfg/"},
        {"TARNIX_CONFIG_DIR wins in a build", "/b/src/app", "/tmp/cfg/", nullptr, "/home/u", true,
         "/tmp/cfg/"},
        {"empty TARNIX_CONFIG_DIR is unset", "/usr/bin", "", nullptr, "/home/u", false,
         "/home/u/.config/tarnix/"},
        {"a folder merely ending in bin", "/home/u/robin", nullptr, nullptr, "/home/u", true,
         "/home/u/robin/"},
    };
    for (const PlaceCase& c : cases) {
        std::vector<std::string> probed;
        // Records what it is asked, so the loop below can check that no other directory was tested
        // for writing.
        auto writable = [&](const std::string& dir) {
            probed.push_back(dir);
            return c.writable;
        };
        EXPECT_EQ(ConfigDirectory({c.exeDir, c.configDirEnv, c.xdgConfigHome, c.home}, writable),
                  c.expected)
            << c.what;
        // Also passes when nothing was probed, so the choice may skip the probe where the answer
        // does not matter.
        for (const std::string& dir : probed) {
            EXPECT_EQ(dir, c.exeDir) << c.what << ": only the executable's directory is probed";
        }
    }
}
#endif

TEST(ConfigLocation, ThisRunCreatesTheChosenDirectory) {
    TempDir dir;
    const std::string config = dir.path() + "/nested/config";
    const char* before = std::getenv("TARNIX_CONFIG_DIR");
    // The value is copied because changing the environment can invalidate the pointer that getenv
    // returned.
    const std::optional<std::string> saved =
        before ? std::optional<std::string>(before) : std::nullopt;
    SetEnvironmentVariable("TARNIX_CONFIG_DIR", config);
    const std::string chosen = ConfigDirectoryForThisRun(dir.path());
    // The environment belongs to the whole process, so the earlier value, or its absence, is
    // restored before the checks; otherwise later tests would see this directory.
    if (saved) {
        SetEnvironmentVariable("TARNIX_CONFIG_DIR", *saved);
    } else {
        UnsetEnvironmentVariable("TARNIX_CONFIG_DIR");
    }
    EXPECT_EQ(chosen, config + DirSeparator);
    // Neither "nested" nor "config" was made by the test, so choosing the directory has to create
    // both levels.
    EXPECT_TRUE(std::filesystem::is_directory(config));
}

TEST(PortsSection, LooksUpDevicePathsInTheConfigurationFile) {
    TempDir dir;
    std::string path = dir.write(
        "Tarnix.ini", "[Options]\r\nPort=COM1\r\n[Ports]\r\nCOM1 = /dev/ttyUSB0\r\nCOM3=\r\n");
    // The lookup ignores the case of the port name and the spaces around the equals sign. A key
    // with an empty value, such as COM3, gives the same result as an absent key or a missing file.
    auto lookup = PortsLookup(path);
    EXPECT_EQ(lookup("COM1"), "/dev/ttyUSB0");
    EXPECT_EQ(lookup("com1"), "/dev/ttyUSB0");
    EXPECT_EQ(lookup("COM2"), std::nullopt);
    EXPECT_EQ(lookup("COM3"), std::nullopt);
    EXPECT_EQ(PortsLookup(dir.file("none.ini"))("COM1"), std::nullopt);
}

} // namespace

namespace {

// The byte log switch: a file that never had it keeps its lines; once on, it stays written,
// so switching it off again sticks.
TEST_F(Config, ByteLogKeyAppearsOnceSwitchedOnAndKeepsItsOff) {
    state.PortName = "COM1";
    EXPECT_TRUE(SaveConfiguration(state, windows).written);
    EXPECT_EQ(ini().find("ByteLog"), std::string::npos);

    state.ByteLog = true;
    SaveConfiguration(state, windows);
    // The new key goes to the end of the existing [Options] section, right after VerifyAfterWrite.
    EXPECT_NE(ini().find("VerifyAfterWrite=1\r\nByteLog=1\r\n"), std::string::npos);
    ProgramState loaded;
    loaded.ProgramDir = state.ProgramDir;
    WindowSettings loadedWindows;
    LoadConfiguration(loaded, loadedWindows);
    EXPECT_TRUE(loaded.ByteLog);

    state.ByteLog = false;
    SaveConfiguration(state, windows);
    EXPECT_NE(ini().find("ByteLog=0\r\n"), std::string::npos);
    // The loaded state still has ByteLog on from the previous load, so false here can only come
    // from the stored 0.
    LoadConfiguration(loaded, loadedWindows);
    EXPECT_FALSE(loaded.ByteLog);
}

// The window's language: "auto" is not written to a file without the key, a language chosen
// is, and going back to "auto" afterwards is written too, so it sticks.
TEST_F(Config, LanguageKeyAppearsOnceChosenAndKeepsItsAuto) {
    state.PortName = "COM1";
    SaveConfiguration(state, windows);
    EXPECT_EQ(ini().find("Language"), std::string::npos);

    ProgramState loaded;
    loaded.ProgramDir = state.ProgramDir;
    WindowSettings loadedWindows;
    // The order matters: "auto" comes last, when the key already exists and must be updated. As
    // the first choice it would not have been written.
    for (const char* language : {"en", "ru", "auto"}) {
        windows.Language = language;
        SaveConfiguration(state, windows);
        EXPECT_NE(ini().find("Language=" + std::string(language) + "\r\n"), std::string::npos);
        LoadConfiguration(loaded, loadedWindows);
        EXPECT_EQ(loadedWindows.Language, language);
        // The separate reader needs only the path of the file and must agree with the full load.
        EXPECT_EQ(LanguageSetting(iniPath()), language);
    }
}

} // namespace

namespace {

// The serial number and the programming log: a file without them (every file written before
// they existed) loads the defaults and is not touched; set, they come back as they were.
TEST_F(Config, ProductionSettingsRoundTripAndOlderFilesKeepTheirLines) {
    writeIni(CompleteFile);
    load();
    // Neither [Serial] nor [Log] is in the file, so the defaults apply, and neither the load nor
    // the later save adds these sections.
    EXPECT_EQ(windows.Production, ProductionSettings{});
    EXPECT_EQ(ini(), CompleteFile);
    state.PortName = "COM2";
    SaveConfiguration(state, windows);
    EXPECT_EQ(ini().find("[Serial]"), std::string::npos);
    EXPECT_EQ(ini().find("[Log]"), std::string::npos);

    ProductionSettings set;
    set.SerialOn = true;
    set.SerialMemory = "eeprom";
    set.SerialAddress = "0x10";
    set.SerialLength = 4;
    set.SerialFormat = "bcd";
    set.SerialNext = 18446744073709551615u; // the largest number still comes back whole
    set.SerialStep = 10;
    set.LogFile = "/home/u/журнал.csv";
    windows.Production = set;
    EXPECT_TRUE(SaveConfiguration(state, windows).written);
    // The neighbouring sections are matched as one piece, which fixes the order of the keys as
    // well as their values.
    EXPECT_NE(ini().find("[Serial]\r\nOn=1\r\nMemory=eeprom\r\nAddress=0x10\r\nLength=4\r\n"
                         "Format=bcd\r\nNext=18446744073709551615\r\nStep=10\r\n"
                         "[Log]\r\nFile=/home/u/журнал.csv\r\n"),
              std::string::npos)
        << ini();

    ProgramState loaded;
    loaded.ProgramDir = state.ProgramDir;
    WindowSettings loadedWindows;
    LoadConfiguration(loaded, loadedWindows);
    EXPECT_EQ(loadedWindows.Production, set);

    // Switched off again, the keys stay and say so.
    windows.Production = ProductionSettings{};
    SaveConfiguration(state, windows);
    // Reuses the objects that held the full settings, so the load must overwrite each of them with
    // its default, including the emptied log file name.
    LoadConfiguration(loaded, loadedWindows);
    EXPECT_EQ(loadedWindows.Production, ProductionSettings{});
    EXPECT_NE(ini().find("On=0\r\n"), std::string::npos);
    EXPECT_NE(ini().find("[Log]\r\nFile=\r\n"), std::string::npos);
}

TEST_F(Config, UnusableProductionValuesLoadAsTheDefaults) {
    struct Case {
        const char* key;
        const char* value;
    };
    // Numbers must be valid as a whole: "12abc" is not read as 12, nor "1e3" as 1 or 1000. The
    // last value is one more than the largest 64-bit number, so it must be refused, not wrapped
    // round to 0.
    const Case cases[] = {
        {"Memory", "ram"}, {"Format", "hex"}, {"Next", "-1"},  {"Next", "12abc"},
        {"Next", ""},      {"Step", "0"},     {"Step", "1e3"}, {"Next", "18446744073709551616"}};
    for (const Case& c : cases) {
        writeIni(CompleteFile + "[Serial]\r\n" + c.key + "=" + c.value + "\r\n");
        // Fresh settings for each case, so a value accepted in one round cannot affect the next.
        WindowSettings fresh;
        LoadConfiguration(state, fresh);
        EXPECT_EQ(fresh.Production, ProductionSettings{}) << c.key << "=" << c.value;
    }
}

} // namespace
