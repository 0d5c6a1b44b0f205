/*
 * Builds a serial plan from the settings and checks runs of numbers against a plan. The settings
 * are joined into one place text, so ParseSerialPlace applies the same rules to them as to any
 * other place.
 */
#include "ops/SerialSettings.h"

#include <charconv>
#include <limits>

SerialPlanResult SerialPlanOf(const ProductionSettings& settings) {
    const SerialPlaceResult place =
        ParseSerialPlace(settings.SerialMemory + ":" + settings.SerialAddress + ":" +
                         std::to_string(settings.SerialLength) + ":" + settings.SerialFormat);
    if (!place.place)
        return {std::nullopt, place.error};
    // Tested before the range check, which would report a zero step as exhausted numbers instead.
    if (settings.SerialStep == 0)
        return {std::nullopt, ProductionError::Of(ProductionError::Kind::SerialStepZero)};
    const SerialPlan plan{*place.place, settings.SerialStep};
    if (std::optional<ProductionError> error = CheckSerialRange(plan, settings.SerialNext, 1))
        return {std::nullopt, error};
    return {plan, std::nullopt};
}

std::optional<uint64_t> ParseSerialNumberText(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::nullopt;
    const std::size_t last = text.find_last_not_of(" \t");
    const char* begin = text.data() + first;
    const char* end = text.data() + last + 1;
    uint64_t value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    // Blanks inside the number stop the parse early, so "1 2" is refused.
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

std::optional<ProductionError> CheckSerialRange(const SerialPlan& plan, uint64_t next, int count) {
    constexpr uint64_t Largest = std::numeric_limits<uint64_t>::max();
    // A count below 1 is checked as if one number were asked for.
    const uint64_t handed = static_cast<uint64_t>(count > 0 ? count : 1);
    // The number after the last one handed out must still be a number: a counter keeps it.
    if (plan.step == 0 || handed > (Largest - next) / plan.step)
        return ProductionError::Of(ProductionError::Kind::SerialsExhausted);
    // Cannot wrap after the check above. The last number is the largest, so if it fits, the others
    // do too: from 250 in steps of 2, three numbers end at 254 and fit one binary byte, a fourth
    // would be 256.
    const uint64_t last = next + (handed - 1) * plan.step;
    return EncodeSerial(last, plan.place.length, plan.place.format).error;
}
