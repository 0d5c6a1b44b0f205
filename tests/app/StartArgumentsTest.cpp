// What the window is asked on its command line: a file to open (as a file manager's "Open
// with" passes it) and the demo on the simulator, found wherever the program is installed.

#include "SimWindowFixture.h"
#include "app/AppArguments.h"
#include "app/AppTexts.h"
#include "app/DemoProgrammer.h"
#include "files/FileTexts.h"
#include "ops/DroppedFile.h"

#include <QLabel>

#include <set>

namespace {

using Bytes = std::vector<uint8_t>;

TEST(StartArguments, AFileTheDemoOrARefusal) {
    struct Case {
        std::vector<std::string> arguments;
        bool demo;
        std::string file;
        std::string error;
    } cases[] = {
        {{}, false, "", ""}, // the start as it always was
        {{"fw.hex"}, false, "fw.hex", ""},
        {{"--demo"}, true, "", ""},
        {{"--demo", "/w/Прошивка.s19"}, true, "/w/Прошивка.s19", ""},
        {{"a.hex", "b.hex"}, false, "", AppTexts::OneFileOnly},
        {{"--dmeo"}, false, "", AppTexts::UnknownArgument("--dmeo")},
        {{"-x", "a.hex"}, false, "", AppTexts::UnknownArgument("-x")},
    };
    for (const Case& c : cases) {
        const AppArguments parsed = ParseAppArguments(c.arguments);
        EXPECT_EQ(parsed.demo, c.demo) << testing::PrintToString(c.arguments);
        EXPECT_EQ(parsed.file, c.file) << testing::PrintToString(c.arguments);
        EXPECT_EQ(parsed.error, c.error) << testing::PrintToString(c.arguments);
    }
}

// The simulator and the demo image beside the program as an install prefix, the package and
// the build tree lay them out.
TEST(StartArguments, TheDemoIsFoundWhereverTheProgramIs) {
    struct Case {
        const char* what;
        std::string programDir;
        std::set<std::string> files;
        DemoFiles found;
    } cases[] = {
        {"the package",
         "/usr/bin",
         {"/usr/bin/tarnix-sim", "/usr/share/tarnix/demo/blink.bin"},
         {"/usr/bin/tarnix-sim", "/usr/share/tarnix/demo/blink.bin"}},
        {"a prefix",
         "/home/u/.local/bin/",
         {"/home/u/.local/bin/tarnix-sim", "/home/u/.local/share/tarnix/demo/blink.bin"},
         {"/home/u/.local/bin/tarnix-sim", "/home/u/.local/share/tarnix/demo/blink.bin"}},
        {"the build tree",
         "/src/build/src/app",
         {"/src/build/sim/pty/tarnix-sim", "/src/build/share/tarnix/demo/blink.bin"},
         {"/src/build/sim/pty/tarnix-sim", "/src/build/share/tarnix/demo/blink.bin"}},
        {"the program alone", "/opt/t/bin", {"/opt/t/bin/tarnix"}, {"", ""}},
    };
    for (const Case& c : cases) {
        const DemoFiles found = FindDemoFiles(
            c.programDir, [&](const std::string& path) { return c.files.count(path) > 0; });
        EXPECT_EQ(found.simulator, c.found.simulator) << c.what;
        EXPECT_EQ(found.image, c.found.image) << c.what;
    }
}

class NamedFile : public SimWindowFixture {
protected:
    void SetUp() override { create({}, AT89C2051); }
    std::string status() { return find<QLabel>("StatusPanel")->text().toStdString(); }
};

// `tarnix FILE`: opened as a drop would open it, read by its first record; an image with no
// data is the blank buffer, and the status bar says the file held none.
TEST_F(NamedFile, OpensAsADropByItsFirstRecord) {
    const std::string srec = dir.write("srec_cat.hex", "S1060000020030C7\r\nS9030000FC\r\n");
    OpenNamedFileCommand(*form, srec);
    EXPECT_EQ(title(), std::string(AppTexts::MainCaption) + " - " + srec);
    EXPECT_EQ(Bytes(flashBytes().begin(), flashBytes().begin() + 4),
              (Bytes{0x02, 0x00, 0x30, 0xFF}));
    EXPECT_EQ(state.FileKind, fkSrec);
    EXPECT_TRUE(prompts.messages.empty());

    const std::string empty = dir.write("empty.hex", ":00000001FF\r\n");
    OpenNamedFileCommand(*form, empty);
    EXPECT_EQ(flashBytes()[0], 0xFF);
    EXPECT_EQ(status(), FileTexts::NoData(empty));
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(NamedFile, ANameThatTellsNoFormatIsSaid) {
    const std::string notes = dir.write("notes.txt", ":03000000020030CB\r\n");
    OpenNamedFileCommand(*form, notes);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, FileTexts::OpenCaption);
    EXPECT_EQ(prompts.messages[0].text, FileTexts::FormatNotByName(notes));
    EXPECT_EQ(title(), AppTexts::MainCaption);
}

} // namespace
