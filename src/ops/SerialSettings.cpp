#include "ops/SerialSettings.h"

#include "ops/ProductionTexts.h"

#include <charconv>

SerialPlaceResult SerialPlaceOf(const ProductionSettings& settings) {
    return ParseSerialPlace(settings.SerialMemory + ":" + settings.SerialAddress + ":" +
                            std::to_string(settings.SerialLength) + ":" + settings.SerialFormat);
}

std::string CheckSerialSettings(const ProductionSettings& settings) {
    const SerialPlaceResult place = SerialPlaceOf(settings);
    if (!place.place)
        return place.error;
    if (settings.SerialStep == 0)
        return ProductionTexts::SerialStepZero;
    // A number that would have no successor could be handed out twice.
    if (settings.SerialNext > UINT64_MAX - settings.SerialStep)
        return ProductionTexts::CounterExhausted;
    return EncodeSerial(settings.SerialNext, place.place->length, place.place->format).error;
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
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

std::string PutNextSerial(const ProductionSettings& settings, std::span<uint8_t> image,
                          int memorySize) {
    const SerialPlaceResult place = SerialPlaceOf(settings);
    if (!place.place)
        return place.error;
    return PutSerial(*place.place, settings.SerialNext, image, memorySize);
}

uint64_t NextSerialAfter(const ProductionSettings& settings) {
    return settings.SerialNext + settings.SerialStep;
}
