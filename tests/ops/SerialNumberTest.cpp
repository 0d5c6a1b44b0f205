/*
 * Follows a serial number on its way into a memory image: text such as "eeprom:0x10:2:le" becomes
 * a place, the number becomes exactly as many bytes as the place is long, and the bytes go into
 * the image only if they fit. Most tests are tables of inputs with the expected result. Refusals
 * are recognised by an error being present or by a fragment of its message, and they must leave no
 * partial result. The last test joins the steps through PutSerial() and checks that a refusal
 * leaves the image unchanged.
 */
#include "ops/SerialNumber.h"
#include "ops/ProductionTexts.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Gives "" when there is no error, so a search for a fragment fails as an ordinary check instead
// of dereferencing an empty optional.
std::string text(const std::optional<ProductionError>& error) {
    return error ? ProductionTexts::ErrorText(*error) : "";
}

using Bytes = std::vector<uint8_t>;

TEST(SerialNumberTest, ParsesPlaces) {
    struct Case {
        const char* text;
        MemoryKind memory;
        int address;
        int length;
        SerialFormat format;
    };
    // Hex needs a 0x or 0X prefix, with digits in either case: 0X7fe is 2046. The format is the
    // only part that may be left out.
    const Case cases[] = {
        {"eeprom:0x10:2:le", mkEeprom, 0x10, 2, SerialFormat::Le},
        {"flash:2040:8", mkFlash, 2040, 8, SerialFormat::Le}, // le is the default
        {"flash:0X7fe:1:be", mkFlash, 0x7FE, 1, SerialFormat::Be},
        {"eeprom:0:4:bcd", mkEeprom, 0, 4, SerialFormat::Bcd},
        {"flash:0x0:6:ascii", mkFlash, 0, 6, SerialFormat::Ascii},
        {"flash:010:1", mkFlash, 10, 1, SerialFormat::Le}, // a leading zero is still decimal
    };
    for (const Case& c : cases) {
        const SerialPlaceResult result = ParseSerialPlace(c.text);
        // Must be an ASSERT, because the checks below dereference the place.
        ASSERT_TRUE(result.place) << c.text << ": " << text(result.error);
        EXPECT_EQ(result.place->memory, c.memory) << c.text;
        EXPECT_EQ(result.place->address, c.address) << c.text;
        EXPECT_EQ(result.place->length, c.length) << c.text;
        EXPECT_EQ(result.place->format, c.format) << c.text;
    }
}

TEST(SerialNumberTest, RefusesBadPlacesNamingThePart) {
    struct Case {
        const char* text;
        // Short enough to leave the wording free, but it quotes the bad part as typed, including
        // blanks and empty parts.
        const char* named; // part of the message that tells what was wrong
    };
    // Too few or too many parts answer with the expected pattern, a single bad part with its own
    // name. Memory and format names are case sensitive, and a trailing colon is an empty format,
    // not the default. 0x80000000 is one more than an int address can hold, and lengths run from 1
    // to 8.
    const Case cases[] = {
        {"", "ПАМЯТЬ:АДРЕС:ДЛИНА"},
        {"eeprom:0x10", "ПАМЯТЬ:АДРЕС:ДЛИНА"},
        {"eeprom:0x10:2:le:x", "ПАМЯТЬ:АДРЕС:ДЛИНА"},
        {"ram:0:1", "«ram»"},
        {"EEPROM:0:1", "«EEPROM»"},
        {"flash::1", "адрес «»"},
        {"flash:0x:1", "адрес «0x»"},
        {"flash:-1:1", "адрес «-1»"},
        {"flash:+1:1", "адрес «+1»"},
        {"flash: 1:1", "адрес « 1»"},
        {"flash:12z:1", "адрес «12z»"},
        {"flash:0x80000000:1", "адрес «0x80000000»"},
        {"flash:99999999999999999999:1", "адрес"},
        {"flash:0:0", "длина «0»"},
        {"flash:0:9", "длина «9»"},
        {"flash:0:", "длина «»"},
        {"flash:0:2:LE", "формат «LE»"},
        {"flash:0:2:", "формат «»"},
        {"flash:0:2:hex", "формат «hex»"},
    };
    for (const Case& c : cases) {
        const SerialPlaceResult result = ParseSerialPlace(c.text);
        EXPECT_FALSE(result.place) << c.text;
        EXPECT_NE(text(result.error).find(c.named), std::string::npos)
            << c.text << ": " << text(result.error);
    }
}

TEST(SerialNumberTest, EncodesEachFormat) {
    struct Case {
        uint64_t number;
        int length;
        SerialFormat format;
        Bytes bytes;
    };
    // The result always fills the whole length. Le puts its zero bytes at the end, Be and Bcd at
    // the front, and Ascii pads with the character '0'. Bcd packs two decimal digits per byte:
    // 1234 in three bytes is 00 12 34.
    const Case cases[] = {
        {0, 1, SerialFormat::Le, {0x00}},
        {255, 1, SerialFormat::Le, {0xFF}},
        {0x1234, 2, SerialFormat::Le, {0x34, 0x12}},
        {0x1234, 3, SerialFormat::Le, {0x34, 0x12, 0x00}},
        {0x0102030405060708, 8, SerialFormat::Le, {8, 7, 6, 5, 4, 3, 2, 1}},
        {UINT64_MAX, 8, SerialFormat::Le, Bytes(8, 0xFF)},
        {0x1234, 2, SerialFormat::Be, {0x12, 0x34}},
        {0x0A0B0C, 4, SerialFormat::Be, {0x00, 0x0A, 0x0B, 0x0C}},
        {UINT64_MAX, 8, SerialFormat::Be, Bytes(8, 0xFF)},
        {99, 1, SerialFormat::Bcd, {0x99}},
        {7, 1, SerialFormat::Bcd, {0x07}},
        {1234, 2, SerialFormat::Bcd, {0x12, 0x34}},
        {1234, 3, SerialFormat::Bcd, {0x00, 0x12, 0x34}},
        {9999999999999999, 8, SerialFormat::Bcd, Bytes(8, 0x99)},
        {0, 1, SerialFormat::Ascii, {'0'}},
        {42, 4, SerialFormat::Ascii, {'0', '0', '4', '2'}},
        {9999, 4, SerialFormat::Ascii, {'9', '9', '9', '9'}},
        {12345678, 8, SerialFormat::Ascii, {'1', '2', '3', '4', '5', '6', '7', '8'}},
    };
    for (const Case& c : cases) {
        const SerialBytesResult result = EncodeSerial(c.number, c.length, c.format);
        EXPECT_FALSE(result.error) << c.number << " " << SerialFormatName(c.format);
        EXPECT_EQ(result.bytes, c.bytes) << c.number << " " << SerialFormatName(c.format);
    }
}

TEST(SerialNumberTest, RefusesANumberThatDoesNotFit) {
    struct Case {
        uint64_t number;
        int length;
        SerialFormat format;
    };
    // Most rows are the first value beyond a limit: n bytes hold up to 256^n - 1 in Le and Be,
    // 100^n - 1 in Bcd and 10^n - 1 in Ascii. So 100 is too much for one Bcd byte, which ends at
    // 99. The last two rows are refused for their length, 0 or 9, although the number is small.
    const Case cases[] = {
        {256, 1, SerialFormat::Le},
        {0x10000, 2, SerialFormat::Be},
        {0x100000000000000, 7, SerialFormat::Le},
        {100, 1, SerialFormat::Bcd},
        {10000000000000000, 8, SerialFormat::Bcd},
        {10000, 4, SerialFormat::Ascii},
        {100000000, 8, SerialFormat::Ascii},
        {1, 0, SerialFormat::Le},
        {1, 9, SerialFormat::Le},
    };
    for (const Case& c : cases) {
        const SerialBytesResult result = EncodeSerial(c.number, c.length, c.format);
        // No shortened number may come back; a cut-off serial could equal another chip's.
        EXPECT_TRUE(result.bytes.empty()) << c.number;
        EXPECT_NE(text(result.error).find("не помещается"), std::string::npos) << c.number;
    }
}

TEST(SerialNumberTest, PlaceMustLieInsideTheMemory) {
    // An empty result means the place is fine: 126 + 2 = 128 ends exactly at the end of the
    // memory.
    const SerialPlace lastTwo{mkEeprom, 126, 2, SerialFormat::Le};
    EXPECT_FALSE(CheckSerialPlace(lastTwo, 128));
    // 127 + 2 = 129, so the second byte would fall outside.
    const SerialPlace oneBeyond{mkEeprom, 127, 2, SerialFormat::Le};
    EXPECT_NE(text(CheckSerialPlace(oneBeyond, 128)).find("128 байт"), std::string::npos);
    // Adding 8 to the largest int overflows, so a plain sum of address and length could turn
    // negative and pass the check.
    const SerialPlace huge{mkFlash, 0x7FFFFFFF, 8, SerialFormat::Le}; // must not wrap
    EXPECT_TRUE(CheckSerialPlace(huge, 2048));
    EXPECT_TRUE(CheckSerialPlace(lastTwo, 0));
}

TEST(SerialNumberTest, PutsTheNumberOrLeavesTheImageAlone) {
    // Filled with 0xFF so that the neighbours at 0x0F and 0x12 show any byte written beside the
    // place.
    Bytes image(128, 0xFF);
    EXPECT_FALSE(PutSerial({mkEeprom, 0x10, 2, SerialFormat::Le}, 0x0203, image, 128));
    EXPECT_EQ(image[0x0F], 0xFF);
    EXPECT_EQ(image[0x10], 0x03);
    EXPECT_EQ(image[0x11], 0x02);
    EXPECT_EQ(image[0x12], 0xFF);
    // Ends on the last byte: 124 + 4 = 128, and 7 is stored as "0007".
    EXPECT_FALSE(PutSerial({mkEeprom, 124, 4, SerialFormat::Ascii}, 7, image, 128));
    EXPECT_EQ(Bytes(image.begin() + 124, image.end()), (Bytes{'0', '0', '0', '7'}));

    // Copied after the two good writes, so the refusals below are compared with an image that
    // already holds serials.
    const Bytes before = image;
    EXPECT_TRUE(PutSerial({mkEeprom, 125, 4, SerialFormat::Le}, 1, image, 128));
    // The place is valid here, but 100 does not fit one Bcd byte; this must be found before the
    // image is touched.
    EXPECT_TRUE(PutSerial({mkEeprom, 0, 1, SerialFormat::Bcd}, 100, image, 128));
    // A memory size larger than the image buffer does not let it write past the buffer.
    EXPECT_TRUE(PutSerial({mkFlash, 127, 2, SerialFormat::Le}, 1, image, 4096));
    EXPECT_EQ(image, before);
}

} // namespace
