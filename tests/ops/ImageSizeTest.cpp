// Images larger than the chip: told at the open, asked about before programming and before a
// Save would shrink their file.

#include "FileCommandFixture.h"
#include "chip/ChipTable.h"
#include "files/FileTexts.h"
#include "ops/ChipCommands.h"
#include "ops/FileCommands.h"
#include "ops/OpsTexts.h"
#include "platform/FileWrite.h"
#include "platform/Prompts.h"

#include <algorithm>
#include <filesystem>

#include <sys/stat.h>

namespace {

// Neighbouring bytes differ and the values repeat every 256 bytes. A byte depends only on its
// position, so a shorter pattern is the beginning of a longer one.
std::string Pattern(std::size_t length) {
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<char>(i * 7 + 3);
    return bytes;
}

class LargeImage : public FileCommandFixture {
protected:
    void SetUp() override {
        create();
        chooseChip(AT89C2051); // 2048 bytes of Flash
    }
};

TEST_F(LargeImage, OpenKeepsWhatTheBufferHoldsAndTellsTheFileIsLargerThanTheChip) {
    struct Case {
        const char* name;
        int tab;
        std::string text;
        // The highest address used plus one, as the message gives it. It can exceed what the
        // buffer holds.
        uint64_t extent;
        std::size_t lastLoaded; // the highest address holding the file's data
    };
    // One data byte at 0x1000 makes an extent of 0x1001, however short the file is, and one at
    // 0xC7 makes 200 bytes against 128 of EEPROM. In huge.bin the buffer ends before the file
    // does, yet the extent told is still the full 40000.
    const Case cases[] = {
        {"big.bin", 0, Pattern(20 * 1024), 20 * 1024, 20 * 1024 - 1},
        {"huge.bin", 0, Pattern(40000), 40000, ImageSize - 1},
        {"high.hex", 0, ":0110000042AD\r\n:00000001FF\r\n", 0x1001, 0x1000},
        {"high.eep", 1, "0000:01\r\n00C7:02\r\n", 0xC8, 0xC7},
    };
    chooseChip(AT90S2313); // 2048 bytes of Flash, 128 of EEPROM
    for (const Case& c : cases) {
        prompts.messages.clear();
        chooseTab(c.tab);
        answerOpen(dir.write(c.name, c.text), 1);
        open();
        MemoryImage& image = c.tab == 1 ? eeprom() : flash();
        // Erased memory reads 0xFF, so another value at this address shows that data beyond the
        // chip's size was loaded and not cut off.
        EXPECT_NE(image.bytes()[c.lastLoaded], 0xFF) << c.name;
        ASSERT_EQ(prompts.messages.size(), 1u) << c.name;
        EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Warning);
        EXPECT_EQ(prompts.messages[0].text,
                  FileTexts::LargerThanChip(c.tab == 1, "AT90S2313", c.extent,
                                            c.tab == 1 ? 128 : 2048, ImageSize))
            << c.name;
    }
    // The messages are cleared at the start of each round, so this one is from the last case, the
    // EEPROM file with its limit of 128.
    EXPECT_NE(prompts.messages[0].text.find(" - 128 байт"), std::string::npos);

    prompts.messages.clear();
    chooseTab(0);
    // Exactly the chip's size is the boundary: 2048 of 2048 bytes still fits.
    answerOpen(dir.write("fits.bin", Pattern(2048)), 1);
    open();
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(LargeImage, RecentEntryLargerThanTheChipIsToldToo) {
    state.RecentFiles = {dir.write("big.bin", Pattern(4096))};
    OpenRecentCommand(*host, 0);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text,
              FileTexts::LargerThanChip(false, ChipName(AT89C2051), 4096, 2048, ImageSize));
    // Address 4095 lies past the chip's 2048 bytes, so the warning does not shorten what a recent
    // entry loads.
    EXPECT_EQ(flash().bytes()[4095], static_cast<uint8_t>(Pattern(4096)[4095]));
}

TEST_F(LargeImage, SaveAsksBeforeMakingTheFileShorterThanItWasLoaded) {
    for (const char* name : {"big.bin", "big.hex"}) {
        SCOPED_TRACE(name);
        prompts.messages.clear();
        std::string original;
        if (std::string_view(name).ends_with(".bin")) {
            original = Pattern(5000);
        } else {
            original = ":0110000042AD\r\n:00000001FF\r\n";
        }
        const std::string path = dir.write(name, original);
        answerOpen(path, 1);
        open();
        // One changed byte tells a written file from an untouched one: it must be missing after No
        // and present after Yes.
        flash().bytes()[0] = 0x5A;

        prompts.messageAnswers = {MessageAnswer::No};
        save();
        ASSERT_EQ(prompts.messages.size(), 2u); // the warning at the open, the question
        const MessageRequest& question = prompts.messages[1];
        EXPECT_EQ(question.buttons, MessageButtons::YesNo);
        EXPECT_EQ(question.question, Question::SaveShorterFile);
        // The length compared is that of the image, not of the file on disk: the HEX text is a few
        // dozen characters long but reaches up to 0x1001.
        const int32_t loaded = original.size() == 5000 ? 5000 : 0x1001;
        EXPECT_EQ(question.text, FileTexts::SaveWouldShrink(path, loaded, 2048));
        EXPECT_EQ(TempDir::read(path), original);

        // After Yes the data above the chip's size is still in the file: the binary keeps its 5000
        // bytes with only the first one changed, and the HEX file keeps its record at 0x1000.
        prompts.messageAnswers = {MessageAnswer::Yes};
        save();
        const std::string saved = TempDir::read(path);
        if (original.size() == 5000) {
            EXPECT_EQ(saved.size(), 5000u);
            EXPECT_EQ(saved.substr(1), original.substr(1));
        } else {
            EXPECT_NE(saved.find(":0110000042AD\r\n"), std::string::npos);
        }
        // A binary file starts with the changed byte itself, a HEX file with the colon of its
        // first record.
        EXPECT_EQ(static_cast<uint8_t>(saved[0]), saved.size() == 5000 ? 0x5A : ':');
    }
}

TEST_F(LargeImage, SaveAsOverTheSameFileAsksToo) {
    const std::string original = Pattern(5000);
    const std::string path = dir.write("big.bin", original);
    answerOpen(path, 1);
    open();
    prompts.messages.clear();

    // The question depends on the target being the file the image was loaded from, so Save As to
    // that path must not get around it.
    answerSave(path, 1);
    saveAs(); // no answer scripted: No
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].text, FileTexts::SaveWouldShrink(path, 5000, 2048));
    EXPECT_EQ(TempDir::read(path), original);

    answerSave(dir.file("other.bin"), 1);
    saveAs(); // another file: the chip's size, nothing asked
    EXPECT_EQ(prompts.messages.size(), 1u);
    // A new file has no loaded length to keep, so it gets the first 2048 of the 5000 bytes.
    EXPECT_EQ(TempDir::read(dir.file("other.bin")), original.substr(0, 2048));
}

TEST_F(LargeImage, SaveOfAFileThatFitsAsksNothing) {
    const std::string path = dir.write("fits.bin", Pattern(2048));
    answerOpen(path, 1);
    open();
    save();
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(TempDir::read(path), Pattern(2048));
}

#ifndef _WIN32 // pipes and device files
// What is not a file is refused with the reason and the image stays.
TEST_F(LargeImage, OpenRefusesDirectoriesDevicesAndPipes) {
    // Opening a pipe that has no writer normally blocks, and /dev/zero never ends, so both have to
    // be refused before any reading starts or the test would hang.
    const std::string fifo = dir.file("pipe.bin");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The folder carries a known extension, so its refusal cannot come from the name.
    std::filesystem::create_directory(dir.file("folder.hex"));
    const std::pair<std::string, std::string> cases[] = {
        {fifo, FileRefusal::NotRegular},
        {"/dev/zero", FileRefusal::NotRegular},
        {dir.file("folder.hex"), "Это папка, а не файл"},
    };
    // The marker shows that a refused open has not cleared or partly filled the image.
    std::ranges::fill(flash().bytes(), uint8_t{0x77});
    for (const auto& [path, reason] : cases) {
        prompts.messages.clear();
        answerOpen(path, 1);
        open();
        ASSERT_EQ(prompts.messages.size(), 1u) << path;
        EXPECT_EQ(prompts.messages[0].text, "Не удалось прочитать файл " + path + "\r\n" + reason);
        EXPECT_EQ(flash().bytes()[0], 0x77) << path;
    }
}
#endif

TEST_F(LargeImage, CyrillicNamesWithSpacesOpenAndSave) {
    // The names are UTF-8, while std::filesystem reads a plain narrow string in the system's own
    // encoding on Windows, hence the conversion.
    std::filesystem::create_directory(PathFromUtf8(dir.file("Мои прошивки")));
    const std::string path = dir.write("Мои прошивки/мигалка 2.hex", SmallHex);
    answerOpen(path, 1);
    open();
    EXPECT_EQ(flash().bytes()[1], 0x00);
    EXPECT_EQ(title(), path);
    flash().bytes()[1] = 0x11;
    save();
    // The checksum follows the edit: 03+02+11+30 is 46, and BA brings the sum to 00 in its low
    // byte.
    EXPECT_EQ(TempDir::read(path), ":03000000021130BA\r\n:00000001FF\r\n");
    EXPECT_TRUE(prompts.messages.empty());
}

class ProgramSize : public CommandFixture {};

TEST_F(ProgramSize, ImageBeyondTheChipIsAskedAboutBeforeAnythingIsSent) {
    DeviceConfig config;
    config.chip = AT89C2051;
    create(config, AT89C2051);
    std::ranges::fill(flash().bytes(), uint8_t{0xFF});
    flash().bytes()[0] = 0x12;
    // The image's size is taken from its last byte that is not 0xFF, so this single byte at 4095
    // makes it 4096 although nearly everything below is blank.
    flash().bytes()[4095] = 0x34;

    ProgramCommand(*host); // no answer scripted: No
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(prompts.messages[0].text,
              "Образ FLASH занимает 4096 байт, а память микросхемы AT89C2051 - 2048 байт.\r\n"
              "Будет записано только то, что помещается в микросхему. Продолжить?");
    EXPECT_EQ(prompts.messages[0].question, Question::ProgramWhatFits);
    // The question has to come before the first exchange: after No the line has carried nothing
    // and the device's Flash is still blank.
    EXPECT_EQ(line().text(), "");
    EXPECT_EQ(device->flash()[0], 0xFF);

    prompts.messageAnswers = {MessageAnswer::Yes};
    ProgramCommand(*host);
    // The second run adds just its own question, so programming the part that fits ends without a
    // further message.
    EXPECT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(device->flash()[0], 0x12);
}

TEST_F(ProgramSize, ImageThatFitsIsProgrammedWithoutAQuestion) {
    DeviceConfig config;
    config.chip = AT89C2051;
    create(config, AT89C2051);
    std::ranges::fill(flash().bytes(), uint8_t{0xFF});
    // The last address of the chip: the image takes 2048 bytes, exactly the chip's size, and one
    // byte higher would bring up the question.
    flash().bytes()[2047] = 0x34;
    ProgramCommand(*host);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(device->flash()[2047], 0x34);
}

} // namespace
