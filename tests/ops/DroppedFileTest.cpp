#include "ops/DroppedFile.h"
#include "ops/FileFilters.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// The filter a dropped file stands for, and the format that filter reads.
TEST(DroppedFile, ExtensionPicksTheOpenFilter) {
    struct Case {
        MemoryKind memory;
        const char* name;
        std::optional<int> filter;
        ImageFormat format; // when taken
    };
    const Case cases[] = {
        {mkFlash, "/w/prog.hex", 2, ImageFormat::Hex},
        {mkFlash, "/w/PROG.Hex", 2, ImageFormat::Hex},
        {mkFlash, "/w/prog.bin", 1, ImageFormat::Binary},
        {mkFlash, "/w/data.eep", std::nullopt, {}}, // the Flash is never read as EEP
        {mkEeprom, "/w/data.eep", 3, ImageFormat::Eep},
        {mkEeprom, "/w/data.EEP", 3, ImageFormat::Eep},
        {mkEeprom, "/w/data.hex", 2, ImageFormat::Hex},
        {mkEeprom, "/w/data.bin", 1, ImageFormat::Binary},
        {mkFlash, "/w/prog.ihx", 2, ImageFormat::Hex},
        {mkFlash, "/w/prog.s19", 4, ImageFormat::Srec},
        {mkFlash, "/w/prog.SREC", 4, ImageFormat::Srec},
        {mkEeprom, "/w/data.mot", 5, ImageFormat::Srec},
        {mkFlash, "/w/prog.hex.txt", std::nullopt, {}},
        {mkFlash, "/w/notes", std::nullopt, {}},
        {mkFlash, "/w.hex/notes", std::nullopt, {}}, // the dot of a folder is no extension
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DroppedFileFilter(c.memory, c.name), c.filter) << c.name;
        if (c.filter) {
            EXPECT_EQ(FormatForFilter(OpenFilter(c.memory), *c.filter), c.format) << c.name;
        }
    }
}

} // namespace
