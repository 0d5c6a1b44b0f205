/*
 * Checks the functions that tie a file dialog's filter list to an image format. A filter string is
 * a run of description|pattern pairs, and the dialog's answer is a one-based index into it, so the
 * tests pin the text of the lists, their order and the mapping from index to format and back. The
 * same formats are then reached from a file name, which takes precedence over the chosen entry.
 * The last tests cover the kept file kind, the kept index and the directory part of a path. No
 * form, device or file is needed, as the calls work on strings and numbers.
 */
#include "ops/FileFilters.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "Все файлы" matches names without a dot too: "*" outside Windows, where "*.*" already does.
#ifdef _WIN32
const std::string AllFiles = "|Все файлы *.*|*.*";
#else
const std::string AllFiles = "|Все файлы *.*|*";
#endif

const std::string Srec = "|Motorola S-record (*.s19;*.srec;*.mot)|*.s19;*.srec;*.mot";

// The S-record entry comes after the others, so the index a user kept from earlier runs still
// names the same entry.
TEST(FileFilters, ListsOfferTheirEntriesInOrder) {
    // The all-files entry sits before S-record in the open lists and is absent from the save
    // lists, so S-record is entry 4 when opening Flash but entry 3 when saving it.
    EXPECT_EQ(OpenFilter(mkFlash),
              "Двоичные файлы *.bin|*.bin|HEX - файлы *.hex|*.hex" + AllFiles + Srec);
    EXPECT_EQ(OpenFilter(mkEeprom), "Двоичные файлы *.bin|*.bin|HEX - файлы *.hex|*.hex"
                                    "|Файлы EEPROM *.eep|*.eep" +
                                        AllFiles + Srec);
    EXPECT_EQ(SaveFilter(mkFlash), "Двоичные файлы *.bin|*.bin|HEX - файлы *.hex|*.hex" + Srec);
    EXPECT_EQ(SaveFilter(mkEeprom),
              "Двоичные файлы *.bin|*.bin|HEX - файлы *.hex|*.hex|Файлы EEPROM *.eep|*.eep" + Srec);
    // The count is of description and pattern pairs, not of the parts between bars: the Flash open
    // list has eight parts and four entries.
    EXPECT_EQ(FilterCount(OpenFilter(mkFlash)), 4);
    EXPECT_EQ(FilterCount(OpenFilter(mkEeprom)), 5);
    EXPECT_EQ(FilterCount(SaveFilter(mkFlash)), 3);
    EXPECT_EQ(FilterCount(SaveFilter(mkEeprom)), 4);
}

// Each list's entries, all files and indices beyond the list included; the Flash lists never
// give EEP.
TEST(FileFilters, FormatFollowsTheEntryAndFlashIsNeverEep) {
    // The filter is held by value next to a short label, because the full filter text would make a
    // failure message hard to read.
    struct Case {
        std::string filter;
        const char* list;
        int index;
        ImageFormat format;
    };
    // Indices start at 1. The all-files entry (3 for Flash, 4 for EEPROM) and an index outside the
    // list, such as 0 or 5 of 4, give Binary, so a caller gets a format for these too.
    const Case cases[] = {
        {OpenFilter(mkFlash), "open flash", 1, ImageFormat::Binary},
        {OpenFilter(mkFlash), "open flash", 2, ImageFormat::Hex},
        {OpenFilter(mkFlash), "open flash", 3, ImageFormat::Binary},
        {OpenFilter(mkFlash), "open flash", 4, ImageFormat::Srec},
        {OpenFilter(mkFlash), "open flash", 5, ImageFormat::Binary},
        {OpenFilter(mkEeprom), "open eeprom", 1, ImageFormat::Binary},
        {OpenFilter(mkEeprom), "open eeprom", 2, ImageFormat::Hex},
        {OpenFilter(mkEeprom), "open eeprom", 3, ImageFormat::Eep},
        {OpenFilter(mkEeprom), "open eeprom", 4, ImageFormat::Binary},
        {OpenFilter(mkEeprom), "open eeprom", 5, ImageFormat::Srec},
        {OpenFilter(mkEeprom), "open eeprom", 0, ImageFormat::Binary},
        {SaveFilter(mkFlash), "save flash", 1, ImageFormat::Binary},
        {SaveFilter(mkFlash), "save flash", 2, ImageFormat::Hex},
        {SaveFilter(mkFlash), "save flash", 3, ImageFormat::Srec},
        {SaveFilter(mkFlash), "save flash", 4, ImageFormat::Binary},
        {SaveFilter(mkEeprom), "save eeprom", 3, ImageFormat::Eep},
        {SaveFilter(mkEeprom), "save eeprom", 4, ImageFormat::Srec},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatForFilter(c.filter, c.index), c.format) << c.list << " " << c.index;
    // The reverse lookup answers with an empty optional when the list lacks the format, so callers
    // have to handle that before using the index.
    EXPECT_EQ(FilterIndexFor(OpenFilter(mkFlash), ImageFormat::Eep), std::nullopt);
    EXPECT_EQ(FilterIndexFor(OpenFilter(mkFlash), ImageFormat::Srec), 4);
    EXPECT_EQ(FilterIndexFor(SaveFilter(mkEeprom), ImageFormat::Hex), 2);
}

TEST(FileFilters, KnownExtensionsNameTheirFormatInAnyLetterCase) {
    // Only the last extension counts, and it must match whole: a.hex.txt, a.hexx and ahex give no
    // format, while a bare .hex does. The empty optional means the name decides nothing.
    const std::pair<const char*, std::optional<ImageFormat>> cases[] = {
        {"/w/a.hex", ImageFormat::Hex},
        {"/w/a.HeX", ImageFormat::Hex},
        {"/w/a.ihx", ImageFormat::Hex},
        {"/w/a.IHX", ImageFormat::Hex},
        {"/w/a.bin", ImageFormat::Binary},
        {"/w/a.BIN", ImageFormat::Binary},
        {"/w/a.eep", ImageFormat::Eep},
        {"/w/a.EEP", ImageFormat::Eep},
        {"/w/a.s19", ImageFormat::Srec},
        {"/w/a.S19", ImageFormat::Srec},
        {"/w/a.srec", ImageFormat::Srec},
        {"/w/a.SRec", ImageFormat::Srec},
        {"/w/a.mot", ImageFormat::Srec},
        {"/w/a.MOT", ImageFormat::Srec},
        {"/w/a.s28", std::nullopt},
        {"/w/a.rec", std::nullopt},
        {"/w/a.img", std::nullopt},
        {"/w/a.hex.txt", std::nullopt},
        {"/w/ahex", std::nullopt},
        {"/w/a.hexx", std::nullopt},
        {".hex", ImageFormat::Hex},
        {"hex", std::nullopt},
        {"/w/прошивка.hex", ImageFormat::Hex},
        {"/w/прошивка.s19", ImageFormat::Srec},
    };
    for (const auto& [name, format] : cases)
        EXPECT_EQ(FormatByName(name), format) << name;
    // A known extension beats the chosen entry, and the entry decides only when the extension is
    // unknown or missing. With entry 3 of the EEPROM open list, a.img is taken as Eep but a.hex
    // stays Hex.
    EXPECT_EQ(FormatFor("/w/a.img", OpenFilter(mkEeprom), 3), ImageFormat::Eep);
    EXPECT_EQ(FormatFor("/w/a.hex", OpenFilter(mkEeprom), 3), ImageFormat::Hex);
    EXPECT_EQ(FormatFor("/w/a", SaveFilter(mkFlash), 3), ImageFormat::Srec);
    EXPECT_EQ(FormatFor("/w/a.bin", SaveFilter(mkFlash), 3), ImageFormat::Binary);
}

// The Flash's file kind kept between open and save names the same format back.
TEST(FileFilters, FileKindAndFormatMapBothWays) {
    // Eep is left out because it does not survive the round trip: its kind is fkBin, the kind
    // Binary has too.
    for (ImageFormat format : {ImageFormat::Binary, ImageFormat::Hex, ImageFormat::Srec})
        EXPECT_EQ(FormatOfKind(KindOfFormat(format)), format);
    EXPECT_EQ(KindOfFormat(ImageFormat::Eep), fkBin);
}

// The kept index is brought into the range from 1 to the entry count: 4 of 3 becomes 3, and 0
// becomes 1.
TEST(FileFilters, KeptIndexBeyondTheListPreselectsItsLastEntry) {
    EXPECT_EQ(PreselectedIndex(2, 3), 2);
    EXPECT_EQ(PreselectedIndex(4, 3), 3);
    EXPECT_EQ(PreselectedIndex(3, 2), 2);
    EXPECT_EQ(PreselectedIndex(0, 2), 1);
}

// The path is cut just after its last slash, so a file name can be appended directly. Without a
// slash the result is empty, and a path that already ends in one comes back whole.
TEST(FileFilters, DirectoryKeepsItsTrailingSeparator) {
    EXPECT_EQ(DirectoryOf("/home/user/work/a.hex"), "/home/user/work/");
    EXPECT_EQ(DirectoryOf("/a.hex"), "/");
    EXPECT_EQ(DirectoryOf("a.hex"), "");
    EXPECT_EQ(DirectoryOf("/home/user/"), "/home/user/");
    EXPECT_EQ(DirectoryOf("/home/Проекты/прошивка.hex"), "/home/Проекты/");
}

} // namespace
