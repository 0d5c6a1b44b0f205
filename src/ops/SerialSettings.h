#pragma once

#include "config/ProductionSettings.h"
#include "ops/ProductionError.h"
#include "ops/SerialNumber.h"

#include <cstdint>
#include <optional>
#include <string>

// Where each chip's serial number goes and how far apart the numbers are: the serial number
// settings parsed once, by the options window when they are taken, by the option parser for
// --serial. The numbers themselves come from a SerialSource.
struct SerialPlan {
    SerialPlace place;
    uint64_t step = 1;

    bool operator==(const SerialPlan&) const = default;
};

struct SerialPlanResult {
    std::optional<SerialPlan> plan;       // none when refused
    std::optional<ProductionError> error; // why
};

// The window's serial number settings as a plan, switched on or not (the options window checks
// every value, so switching the number on later never finds one that cannot be used). Refused
// when the place cannot be parsed, the step is 0, or the next number does not fit the place
// or has no number after it. The chip's memory is checked only when programming, since the
// chip may change before.
SerialPlanResult SerialPlanOf(const ProductionSettings& settings);

// A decimal number of up to 64 bits as typed in the window (blanks around it allowed).
std::optional<uint64_t> ParseSerialNumberText(const std::string& text);

// None when `count` numbers from `next`, `step` apart, all fit the place's length and format
// and leave a number after them; else why not.
std::optional<ProductionError> CheckSerialRange(const SerialPlan& plan, uint64_t next, int count);
