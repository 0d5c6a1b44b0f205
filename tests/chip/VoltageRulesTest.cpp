/*
 * Checks which voltage is chosen after identification, after a chip is picked, and from a single
 * variant byte or index. The functions have to agree with each other: 12 V goes with index 1 and 5
 * V with index 0.
 */
#include "chip/VoltageRules.h"
#include "chip/ChipTable.h"

#include <gtest/gtest.h>

namespace {

struct IdCase {
    const char* chip;
    uint8_t variant;
    bool autoMode;
    uint8_t voltage;
    UppEnabled enabled;
};

TEST(VoltageRulesTest, AfterIdentification) {
    const IdCase cases[] = {
        {"AT89C51", 0xFF, false, 12, UppEnabled::Enable},
        {"AT89C51", 0x05, false, 5, UppEnabled::Enable},
        {"AT89C55", 0x05, true, 5, UppEnabled::Leave},
        {"AT89C52", 0xFF, true, 12, UppEnabled::Leave},
        {"AT89C2051", 0x00, false, 12, UppEnabled::Disable},
        {"AT89C4051", 0xFF, true, 12, UppEnabled::Disable},
        {"AT90S2313", 0x01, false, 12, UppEnabled::Disable},
    };
    // AT89C51, AT89C52 and AT89C55 take their voltage from the variant byte, and auto mode decides
    // between Enable and Leave. The other chips here get 12 V and Disable in either mode:
    // AT89C2051 has variant 0x00, which alone would mean 5 V.
    for (const IdCase& c : cases) {
        const VoltageChoice choice =
            VoltageAfterIdentification(FindChip(c.chip), c.variant, c.autoMode);
        EXPECT_EQ(choice.voltage, c.voltage) << c.chip;
        EXPECT_EQ(choice.uppIndex, c.voltage == 12 ? 1 : 0) << c.chip;
        EXPECT_EQ(choice.uppEnabled, c.enabled) << c.chip;
    }
}

TEST(VoltageRulesTest, ChipChoiceForcesTwelveVoltsOnlyForAlways12VChips) {
    for (int row = 0; row < ChipCount; ++row) {
        const auto choice = VoltageAfterChipChoice(row);
        EXPECT_EQ(choice.has_value(), ChipTable[row].Always12V != 0) << ChipTable[row].Name;
        // Chips without the flag give no choice at all rather than a 5 V one.
        if (choice) {
            EXPECT_EQ(choice->voltage, 12);
            EXPECT_EQ(choice->uppIndex, 1);
            EXPECT_EQ(choice->uppEnabled, UppEnabled::Disable);
        }
    }
}

TEST(VoltageRulesTest, EraseAndManualVoltages) {
    EXPECT_EQ(VoltageForVariant(0xFF), 12);
    EXPECT_EQ(VoltageForVariant(0x05), 5);
    EXPECT_EQ(VoltageForVariant(0x00), 5);
    EXPECT_EQ(VoltageForUppIndex(0), 5);
    EXPECT_EQ(VoltageForUppIndex(1), 12);
}

} // namespace
