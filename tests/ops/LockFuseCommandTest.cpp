// Lock and fuse bits: the boxes, their shared values, and the program and read commands.

#include "CommandFixture.h"
#include "link/LinkTexts.h"
#include "ops/LockFuseCommands.h"
#include "ops/OpsTexts.h"

namespace {

// The boxes by their names in the window; ticking one runs its update as the window does.
class LockFuse : public CommandFixture {
protected:
    // Maps a box name to the host's own flag and returns a reference, so tick() can write through
    // it. A name that matches none of the first four ends up at rcen, so a new box needs its own
    // branch before the last line.
    bool& bit(const std::string& name) {
        LockFuseBits& b = host->bits;
        if (name == "cbLock1")
            return b.lock1;
        if (name == "cbLock2")
            return b.lock2;
        if (name == "cbLock3")
            return b.lock3;
        return name == "cbSPIEN" ? b.spien : b.rcen;
    }
    void tick(const char* name, bool on) {
        // The flag is set before the update runs, because LockMask and FuseByte are worked out
        // from the flags as they stand.
        bit(name) = on;
        if (std::string(name).rfind("cbLock", 0) == 0)
            UpdateLockMask(*host);
        else
            UpdateFuseByte(*host);
    }
    bool ticked(const char* name) { return bit(name); }
};

// Box n adds 1 << (n - 1) to the mask: boxes 1 and 3 give 1 + 4 = 5, clearing box 1 leaves 4, and
// box 2 brings it to 6.
TEST_F(LockFuse, BoxesKeepTheLockMask) {
    create(DeviceConfig{}, AT89C51);
    tick("cbLock1", true);
    tick("cbLock3", true);
    EXPECT_EQ(state.LockMask, 5);
    tick("cbLock1", false);
    EXPECT_EQ(state.LockMask, 4);
    tick("cbLock2", true);
    EXPECT_EQ(state.LockMask, 6);
}

// The fuse byte is inverted: it is 0xFF with nothing ticked, and a ticked box clears its bit.
// SPIEN clears 0x20 (0xFF to 0xDF), RCEN clears 0x01 (0xDF to 0xDE), and unticking both restores
// 0xFF.
TEST_F(LockFuse, BoxesKeepTheFuseByte) {
    create(DeviceConfig{}, AT90S2313);
    tick("cbSPIEN", true);
    EXPECT_EQ(state.FuseByte, 0xDF);
    tick("cbRCEN", true);
    EXPECT_EQ(state.FuseByte, 0xDE);
    tick("cbSPIEN", false);
    tick("cbRCEN", false);
    EXPECT_EQ(state.FuseByte, 0xFF);
}

TEST_F(LockFuse, ReadSetsTheBoxesAndTheirValues) {
    DeviceConfig config;
    config.chip = AT90S2313;
    config.lockFuse = 0xA0; // LB1 and SPIEN not programmed, LB2 and RCEN programmed
    create(config, AT90S2313);
    // cbLock1 and cbSPIEN start out opposite to what the chip holds, so the read has to clear
    // boxes as well as set them.
    tick("cbLock1", true);
    tick("cbLock3", true);
    tick("cbSPIEN", true);

    ReadBitsCommand(*host);

    // One command byte gets a two-byte answer, the echo 0x0E + 0x80 = 0x8E and then the bits. In
    // 0xA0 (1010 0000) a clear bit means programmed: bit 6 ticks cbLock2 and bit 0 ticks cbRCEN,
    // while the set bits 7 and 5 untick cbLock1 and cbSPIEN.
    EXPECT_EQ(line().text(), "W 0E, R2 8E A0");
    EXPECT_FALSE(ticked("cbLock1"));
    EXPECT_TRUE(ticked("cbLock2"));
    EXPECT_TRUE(ticked("cbLock3")); // not part of the byte
    EXPECT_FALSE(ticked("cbSPIEN"));
    EXPECT_TRUE(ticked("cbRCEN"));
    EXPECT_EQ(state.LockMask, 6);
    EXPECT_EQ(state.FuseByte, 0xFE);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(LockFuse, ReadOnAnAt89cChipSaysItCannotWithoutTraffic) {
    create(DeviceConfig{}, AT89C2051);

    ReadBitsCommand(*host);

    EXPECT_TRUE(line().calls().empty());
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, "Сообщение");
    EXPECT_EQ(prompts.messages[0].text,
              "Для контроллера AT89C2051 невозможно прочитать\r\nбиты конфигурации и защиты");
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::None);
    EXPECT_EQ(prompts.messages[0].buttons, MessageButtons::Ok);
}

// A chip that was not identified is refused like one without readable bits, even though the
// selected AT90S2313 has them. The first box is the question, the second the refusal, and the read
// command 0x0E is not sent.
TEST_F(LockFuse, ReadWithUnreadableSignatureAndNoGivesR3) {
    DeviceConfig config;
    config.chip = AT90S2313;
    config.signature = {{0xFF, 0xFF, 0xFF}};
    create(config, AT90S2313);
    host->automatic = true;

    ReadBitsCommand(*host);

    ASSERT_EQ(prompts.messages.size(), 2u);
    EXPECT_EQ(prompts.messages[0].caption, "Сообщение");
    EXPECT_EQ(prompts.messages[0].text, OpsTexts::CannotReadId);
    EXPECT_EQ(prompts.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(prompts.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(prompts.messages[1].text,
              "Для контроллера AT90S2313 невозможно прочитать\r\nбиты конфигурации и защиты");
    EXPECT_EQ(sent(), (std::vector<uint8_t>{0x09, 0x01}));
}

// The selection starts at an AT89C51, which would be refused, so identification has to replace it
// before the command decides whether the bits can be read. Bit 7 of 0x7F is clear, so cbLock1
// comes out ticked.
TEST_F(LockFuse, ReadWithIdentificationPicksTheChipFirst) {
    DeviceConfig config;
    config.chip = AT90S1200;
    config.lockFuse = 0x7F;
    create(config, AT89C51);
    host->automatic = true;

    ReadBitsCommand(*host);

    EXPECT_EQ(state.CurrentChip, AT90S1200);
    EXPECT_EQ(sent(), (std::vector<uint8_t>{0x09, 0x01, 0x0E}));
    EXPECT_TRUE(ticked("cbLock1"));
    EXPECT_TRUE(prompts.messages.empty());
}

struct ReadFailCase {
    const char* name;
    DeviceFaults faults;
    std::string caption;
    std::string text;
};

class LockFuseReadFails : public LockFuse, public testing::WithParamInterface<ReadFailCase> {};

TEST_P(LockFuseReadFails, BoxesStayAsTheyWere) {
    DeviceConfig config;
    config.chip = AT90S2313;
    // Zero means every bit programmed: applying this byte would tick cbLock1, so an unticked box
    // shows that nothing was taken over from a failed read.
    config.lockFuse = 0x00;
    config.faults = GetParam().faults;
    create(config, AT90S2313);
    tick("cbLock1", false);

    ReadBitsCommand(*host);

    EXPECT_FALSE(ticked("cbLock1"));
    EXPECT_EQ(state.LockMask, 0);
    EXPECT_EQ(state.FuseByte, 0xFF);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].caption, GetParam().caption);
    EXPECT_EQ(prompts.messages[0].text, GetParam().text);
}

DeviceFaults silent() {
    DeviceFaults f;
    f.silentFrom = 1;
    return f;
}
// The answer to the first byte sent is cut to one byte, so the 0x8E echo arrives without the bits.
// This is reported with the command's own caption and text, whereas full silence gets the link's.
DeviceFaults echoOnly() {
    DeviceFaults f;
    f.shortAnswer = DeviceFaults::ShortAnswer{1, 1};
    return f;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, LockFuseReadFails,
    testing::Values(
        ReadFailCase{"Silent", silent(), LinkTexts::CaptionReadLockFuse, LinkTexts::NoAnswer},
        ReadFailCase{"EchoOnly", echoOnly(), OpsTexts::ReadBitsCaption, OpsTexts::ReadBitsError}),
    CaseName<ReadFailCase>);

// Programming the bits: what reaches the device and what the user is told.
struct ProgramBitsCase {
    const char* name;
    int chip;
    std::vector<const char*> ticked;
    DeviceFaults faults;
    // W is a byte sent, R with a count is an answer read, and "-" stands for one that did not
    // come. The last byte of the lock sequence differs by family: AT89C gets the mask as it is
    // (boxes 1 and 3: 05), AT90S gets it shifted left by one and inverted (box 2: mask 2, shifted
    // 4, sent as FB).
    const char* line;
    std::vector<std::string> messages; // "caption | text"
};

class ProgramBits : public LockFuse, public testing::WithParamInterface<ProgramBitsCase> {};

// In these cases an AT90S chip gets its fuse byte even with nothing ticked, while the lock
// sequence starting with 08 goes out only when a lock box is ticked.
TEST_P(ProgramBits, SendsAndReports) {
    const ProgramBitsCase& c = GetParam();
    DeviceConfig config;
    config.chip = c.chip;
    config.faults = c.faults;
    create(config, c.chip);
    for (const char* name : c.ticked)
        tick(name, true);
    state.ProgVoltage = 12;

    ProgramBitsCommand(*host);

    EXPECT_EQ(line().text(), c.line);
    EXPECT_EQ(shown(), c.messages);
    for (const MessageRequest& m : prompts.messages) {
        if (m.text != LinkTexts::NoAnswer) {
            EXPECT_EQ(m.icon, MessageIcon::None) << m.text;
        }
    }
}

const std::string NoAnswer = LinkTexts::NoAnswer;
const std::string L1 =
    "Программирование битов кофигурации | Ошибка при программировании битов конфигурации !";
const std::string L2 = "Программирование битов защиты | Ошибка при программировании битов защиты !";

// Bytes sent are counted from 1 over the whole command. For an AT89C51 they run 0A, 00, 08, 0C, so
// byte 3 is the lock command and byte 4 its voltage. A length of 0 means no answer at all.
DeviceFaults shortAnswer(uint64_t byte, std::size_t length) {
    DeviceFaults f;
    f.shortAnswer = DeviceFaults::ShortAnswer{byte, length};
    return f;
}
DeviceFaults wrongEcho(uint8_t command, uint8_t value) {
    DeviceFaults f;
    f.wrongEcho = DeviceFaults::WrongEcho{command, value};
    return f;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramBits,
    testing::Values(
        ProgramBitsCase{"At89cNothingTicked", AT89C51, {}, {}, "W 0A, R1 8A, W 00, R1 80", {}},
        ProgramBitsCase{"At90sNothingTicked", AT90S2313, {}, {},
                        "W 0A, R1 8A, W 02, R1 82, W 0F, R1 8F, W FF, R1 0B", {}},
        ProgramBitsCase{"At89cLb1Lb3", AT89C51, {"cbLock1", "cbLock3"}, {},
                        "W 0A, R1 8A, W 00, R1 80, W 08, R1 88, W 0C, R1 8C, W 05", {}},
        ProgramBitsCase{"At90sLb2AndFuses", AT90S2313, {"cbLock2", "cbSPIEN"}, {},
                        "W 0A, R1 8A, W 02, R1 82, W 0F, R1 8F, W DF, R1 0B, "
                        "W 08, R1 88, W 0C, R1 8C, W FB",
                        {}},
        ProgramBitsCase{"SilentAtChipType", AT89C51, {"cbLock1"}, silent(), "W 0A, R1 -",
                        {std::string(LinkTexts::CaptionProgramConfig) + " | " + NoAnswer}},
        ProgramBitsCase{"ChipTypeRefused", AT89C51, {"cbLock1"}, wrongEcho(0x0A, 0x00),
                        "W 0A, R1 00", {L1}},
        // The fuse byte gets no acknowledge: L1, and the lock bits still follow.
        ProgramBitsCase{"FuseNotAcknowledged", AT90S2313, {"cbLock1"}, shortAnswer(4, 0),
                        "W 0A, R1 8A, W 02, R1 82, W 0F, R1 8F, W FF, R1 -, "
                        "W 08, R1 88, W 0C, R1 8C, W FD",
                        {L1}},
        ProgramBitsCase{"SilentAtLockBits", AT89C51, {"cbLock1"}, shortAnswer(3, 0),
                        "W 0A, R1 8A, W 00, R1 80, W 08, R1 -",
                        {std::string(LinkTexts::CaptionProgramLock) + " | " + NoAnswer}},
        ProgramBitsCase{"LockVoltageRefused", AT89C51, {"cbLock1"}, shortAnswer(4, 0),
                        "W 0A, R1 8A, W 00, R1 80, W 08, R1 88, W 0C, R1 -", {L2}}),
    CaseName<ProgramBitsCase>);
// clang-format on

} // namespace
