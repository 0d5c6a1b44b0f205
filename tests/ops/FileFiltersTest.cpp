#include "FileFilters.h"

#include <gtest/gtest.h>

namespace {

TEST(FileFilters, ListsOfferTheirEntriesInOrder) {
    EXPECT_EQ(OpenFilter(mkFlash),
              "Двоичные файлы *.bin|*.bin|HEX - файлы *.hex|*.hex|Все файлы *.*|*.*");
    EXPECT_EQ(OpenFilter(mkEeprom), "Двоичные файлы *.bin|*.bin|HEX - файлы *.hex|*.hex"
                                    "|Файлы EEPROM *.eep|*.eep|Все файлы *.*|*.*");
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
