#pragma once

#include <string>
#include <utility>
#include <vector>

// Why a production step could not go on: a kind and the values that go with it. The words
// come only where it is shown (ProductionErrorText), so the production code holds no text.
struct ProductionError {
    enum class Kind {
        SerialShape,         // the place is not MEM:ADDR:LEN[:FORMAT]
        SerialUnknownMemory, // %1 the memory as given
        SerialBadAddress,    // %1 the address as given
        SerialBadLength,     // %1 the length as given
        SerialUnknownFormat, // %1 the format as given
        SerialStepZero,      // a step of 0 would hand every chip the same number
        SerialDoesNotFit,    // %1 the number, %2 the length in bytes, %3 the format's name
        SerialOutsideMemory, // %1 first byte, %2 last byte, %3 the memory's size in bytes
        SerialNotProgrammed, // %1 the memory ("FLASH", "EEPROM"): the run does not program it
        SerialsExhausted,    // the next number would pass the largest 64-bit number
        CounterFailed,       // %1 what the counter file's reader said
        LogOpenFailed,       // %1 the log's path, %2 the system's reason
        LogWriteFailed,      // %1 the log's path, %2 the system's reason
        CrcDiffers,          // %1 the file, %2 its CRC-32, %3 the CRC-32 expected
    };

    Kind kind = Kind::SerialShape;
    std::vector<std::string> values; // in the order of the kind's comment

    static ProductionError Of(Kind kind, std::vector<std::string> values = {}) {
        return {kind, std::move(values)};
    }
    bool operator==(const ProductionError&) const = default;
};
