#pragma once

#include "config/ProductionSettings.h"
#include "ops/SerialNumber.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// The options window's serial number settings as the commands' terms: a place and a number.

// The place the settings name ("MEM:ADDR:LEN:FORMAT"), or why they name none.
SerialPlaceResult SerialPlaceOf(const ProductionSettings& settings);

// Empty when the place can be parsed, the next number fits it, the step is not 0 and there is
// a number after the next one; else the reason, in Russian. The chip's memory is checked only
// when programming, since the chip may change before.
std::string CheckSerialSettings(const ProductionSettings& settings);

// A decimal number of up to 64 bits as typed in the window (blanks around it allowed).
std::optional<uint64_t> ParseSerialNumberText(const std::string& text);

// Writes the next number into the image of the memory it names, which holds `memorySize`
// bytes in the chip. Empty on success, else the reason (image untouched).
std::string PutNextSerial(const ProductionSettings& settings, std::span<uint8_t> image,
                          int memorySize);

// The next number after a chip that passed. CheckSerialSettings has made sure there is one.
uint64_t NextSerialAfter(const ProductionSettings& settings);
