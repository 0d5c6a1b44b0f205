#include "FileFilters.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "Все файлы" matches names without a dot too: "*" outside Windows, where "*.*" already does.
#ifdef _WIN32
const std::string AllFiles = "|Все файлы *.*|*.*";
#else
const std::string AllFiles = "|Все файлы *.*|*";
#endif

TEST(FileFilters, ListsOfferTheirEntriesInOrder) {
    EXPECT_EQ(OpenFilter(mkFlash), "Двоичные файлы *.bin|*.bin|HEX - файлы *.hex|*.hex" + AllFiles);
    EXPECT_EQ(OpenFilter(mkEeprom), "Двоичные файлы *.bin|*.bin|HEX - файлы *.hex|*.hex"
                                    "|Файлы EEPROM *.eep|*.eep" +
                                        AllFiles);
    EXPECT_EQ(SaveFilter(mkFlash), "Двоичные файлы *.bin|*.bin|HEX - файлы *.hex|*.hex");
    EXPECT_EQ(SaveFilter(mkEeprom),
              "Двоичные файлы *.bin|*.bin|HEX - файлы *.hex|*.hex|Файлы EEPROM *.eep|*.eep");
    EXPECT_EQ(FilterCount(OpenFilter(mkFlash)), 3);
    EXPECT_EQ(FilterCount(OpenFilter(mkEeprom)), 4);
    EXPECT_EQ(FilterCount(SaveFilter(mkFlash)), 2);
    EXPECT_EQ(FilterCount(SaveFilter(mkEeprom)), 3);
}

TEST(FileFilters, FormatFollowsTheIndexAndFlashIsNeverEep) {
    struct Case {
        MemoryKind memory;
        int index;
        ImageFormat format;
    };
    const Case cases[] = {
        {mkFlash, 1, ImageFormat::Binary},  {mkFlash, 2, ImageFormat::Hex},
        {mkFlash, 3, ImageFormat::Binary},  {mkFlash, 4, ImageFormat::Binary},
        {mkEeprom, 1, ImageFormat::Binary}, {mkEeprom, 2, ImageFormat::Hex},
        {mkEeprom, 3, ImageFormat::Eep},    {mkEeprom, 4, ImageFormat::Binary},
        {mkEeprom, 0, ImageFormat::Binary},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatForFilter(c.memory, c.index), c.format) << c.memory << " " << c.index;
}

TEST(FileFilters, KnownExtensionsNameTheirFormatInAnyLetterCase) {
    const std::pair<const char*, std::optional<ImageFormat>> cases[] = {
        {"/w/a.hex", ImageFormat::Hex},
        {"/w/a.HeX", ImageFormat::Hex},
        {"/w/a.bin", ImageFormat::Binary},
        {"/w/a.BIN", ImageFormat::Binary},
        {"/w/a.eep", ImageFormat::Eep},
        {"/w/a.EEP", ImageFormat::Eep},
        {"/w/a.img", std::nullopt},
        {"/w/a.hex.txt", std::nullopt},
        {"/w/ahex", std::nullopt},
        {"/w/a.hexx", std::nullopt},
        {".hex", ImageFormat::Hex},
        {"hex", std::nullopt},
        {"/w/прошивка.hex", ImageFormat::Hex},
    };
    for (const auto& [name, format] : cases)
        EXPECT_EQ(FormatByName(name), format) << name;
    EXPECT_EQ(FormatFor("/w/a.img", mkEeprom, 3), ImageFormat::Eep);
    EXPECT_EQ(FormatFor("/w/a.hex", mkEeprom, 3), ImageFormat::Hex);
}

TEST(FileFilters, KeptIndexBeyondTheListPreselectsItsLastEntry) {
    EXPECT_EQ(PreselectedIndex(2, 3), 2);
    EXPECT_EQ(PreselectedIndex(4, 3), 3);
    EXPECT_EQ(PreselectedIndex(3, 2), 2);
    EXPECT_EQ(PreselectedIndex(0, 2), 1);
}

TEST(FileFilters, DirectoryKeepsItsTrailingSeparator) {
    EXPECT_EQ(DirectoryOf("/home/user/work/a.hex"), "/home/user/work/");
    EXPECT_EQ(DirectoryOf("/a.hex"), "/");
    EXPECT_EQ(DirectoryOf("a.hex"), "");
    EXPECT_EQ(DirectoryOf("/home/user/"), "/home/user/");
    EXPECT_EQ(DirectoryOf("/home/Проекты/прошивка.hex"), "/home/Проекты/");
}

} // namespace
