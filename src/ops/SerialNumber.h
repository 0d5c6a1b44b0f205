#pragma once

#include "chip/MemoryKind.h"
#include "ops/ProductionError.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A serial number written into each chip's image before programming: where it goes
// ("MEM:ADDR:LEN[:FORMAT]") and how a number becomes its bytes.

enum class SerialFormat {
    Le,    // binary, least significant byte first
    Be,    // binary, most significant byte first
    Bcd,   // packed BCD, two digits a byte, most significant digit first
    Ascii, // decimal digits, zero-padded to the length
};

struct SerialPlace {
    MemoryKind memory = mkFlash;
    int address = 0;
    int length = 1; // 1..8 bytes
    SerialFormat format = SerialFormat::Le;
};

struct SerialPlaceResult {
    std::optional<SerialPlace> place;
    std::optional<ProductionError> error; // when place is empty
};

// Parses "flash|eeprom:ADDR:LEN[:le|be|bcd|ascii]"; ADDR decimal or 0x hexadecimal, LEN 1..8.
SerialPlaceResult ParseSerialPlace(std::string_view text);

// "le", "be", "bcd", "ascii".
std::string SerialFormatName(SerialFormat format);

// Largest number that `length` bytes hold in `format` (length 1..8).
uint64_t LargestSerial(int length, SerialFormat format);

struct SerialBytesResult {
    std::vector<uint8_t> bytes; // `length` bytes when there is no error
    std::optional<ProductionError> error;
};

// The bytes of `number` in `length` bytes of `format`; an error when it does not fit.
SerialBytesResult EncodeSerial(uint64_t number, int length, SerialFormat format);

// None when the place lies inside a memory of `memorySize` bytes, else why not. Checked
// before anything is sent, so a bad place never costs a chip.
std::optional<ProductionError> CheckSerialPlace(const SerialPlace& place, int memorySize);

// Writes `number` into `image` at the place. Refuses (error, image untouched) a number that
// does not fit, or a place outside `memorySize` or outside the image.
std::optional<ProductionError> PutSerial(const SerialPlace& place, uint64_t number,
                                         std::span<uint8_t> image, int memorySize);
