/*
 * Turns the text of a serial place into a memory, address, length and format, and writes a
 * number's bytes into an image at that place. Parsing stops at the first field that fails, so a
 * place comes back only when each field has passed. PutSerial checks the place, then encodes, and
 * copies only after both succeed, which is what leaves the image untouched on a refusal. The
 * functions keep no state between calls.
 */
#include "ops/SerialNumber.h"

#include <algorithm>
#include <charconv>

namespace {

// Empty fields are kept, so the field count is one more than the number of colons: "flash::2"
// gives "flash", "" and "2". The views point into the caller's text, which must outlive them.
std::vector<std::string_view> splitColons(std::string_view text) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t colon = text.find(':');
        fields.push_back(text.substr(0, colon));
        if (colon == std::string_view::npos)
            return fields;
        text.remove_prefix(colon + 1);
    }
}

// Whole-field number: decimal, or hexadecimal after 0x. No sign, no spaces.
std::optional<uint64_t> parseNumber(std::string_view text) {
    int base = 10;
    // A bare "0x" has no digits after the prefix, so it stays decimal and is refused at the x.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, base);
    // from_chars stops at the first character that is not a digit, so "12a" is caught by stop !=
    // end; a value over 64 bits comes back as an error code.
    if (text.empty() || error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

SerialPlaceResult refused(ProductionError::Kind kind, std::string_view text = {}) {
    return {std::nullopt, ProductionError::Of(kind, {std::string(text)})};
}

ProductionError outside(const SerialPlace& place, int memorySize) {
    // The last address is inclusive: 4 bytes at 510 end at 513.
    const int64_t last = int64_t{place.address} + place.length - 1; // at the top: no overflow
    return ProductionError::Of(
        ProductionError::Kind::SerialOutsideMemory,
        {std::to_string(place.address), std::to_string(last), std::to_string(memorySize)});
}

// Holds up to an exponent of 19; beyond that the product would wrap.
uint64_t powerOfTen(int exponent) {
    uint64_t value = 1;
    for (int i = 0; i < exponent; ++i)
        value *= 10;
    return value;
}

} // namespace

SerialPlaceResult ParseSerialPlace(std::string_view text) {
    const std::vector<std::string_view> fields = splitColons(text);
    if (fields.size() < 3 || fields.size() > 4)
        return refused(ProductionError::Kind::SerialShape);
    SerialPlace place;
    const std::string memory(fields[0]);
    if (memory == "flash")
        place.memory = mkFlash;
    else if (memory == "eeprom")
        place.memory = mkEeprom;
    else
        return refused(ProductionError::Kind::SerialUnknownMemory, memory);

    const std::optional<uint64_t> address = parseNumber(fields[1]);
    // The upper bound keeps the cast to int below from changing the value.
    if (!address || *address > 0x7FFFFFFF)
        return refused(ProductionError::Kind::SerialBadAddress, fields[1]);
    place.address = static_cast<int>(*address);

    const std::optional<uint64_t> length = parseNumber(fields[2]);
    if (!length || *length < 1 || *length > 8)
        return refused(ProductionError::Kind::SerialBadLength, fields[2]);
    place.length = static_cast<int>(*length);

    // With three fields the format stays at the struct's default, Le. A trailing colon counts as a
    // fourth, empty field and is refused as an unknown format.
    if (fields.size() == 4) {
        const std::string format(fields[3]);
        if (format == "le")
            place.format = SerialFormat::Le;
        else if (format == "be")
            place.format = SerialFormat::Be;
        else if (format == "bcd")
            place.format = SerialFormat::Bcd;
        else if (format == "ascii")
            place.format = SerialFormat::Ascii;
        else
            return refused(ProductionError::Kind::SerialUnknownFormat, format);
    }
    return {place, {}};
}

std::string SerialFormatName(SerialFormat format) {
    switch (format) {
    case SerialFormat::Le:
        return "le";
    case SerialFormat::Be:
        return "be";
    case SerialFormat::Bcd:
        return "bcd";
    case SerialFormat::Ascii:
        return "ascii";
    }
    return "le";
}

uint64_t LargestSerial(int length, SerialFormat format) {
    length = std::clamp(length, 1, 8);
    switch (format) {
    case SerialFormat::Le:
    case SerialFormat::Be:
        // Eight bytes are handled apart because shifting a 64-bit value by 64 is undefined.
        return length == 8 ? UINT64_MAX : (uint64_t{1} << (8 * length)) - 1;
    case SerialFormat::Bcd:
        return powerOfTen(2 * length) - 1; // 16 digits at most: still inside 64 bits
    case SerialFormat::Ascii:
        return powerOfTen(length) - 1;
    }
    return 0;
}

SerialBytesResult EncodeSerial(uint64_t number, int length, SerialFormat format) {
    // The length is tested before LargestSerial is asked, since that would clamp a 9 to 8 and
    // judge the number by the wrong length.
    if (length < 1 || length > 8 || number > LargestSerial(length, format))
        return {{},
                ProductionError::Of(
                    ProductionError::Kind::SerialDoesNotFit,
                    {std::to_string(number), std::to_string(length), SerialFormatName(format)})};
    const auto count = static_cast<std::size_t>(length);
    std::vector<uint8_t> bytes(count);
    // Every format fills from the last byte backwards with the least significant part.
    for (std::size_t i = count; i-- > 0;) {
        // Each pass takes the lowest part off the number, and bytes left over once it reaches zero
        // become leading zeros. In 2 bytes of BCD, 1234 gives 0x34 last, then 0x12 before it; in 4
        // bytes of ASCII, 42 gives "0042".
        switch (format) {
        case SerialFormat::Le:
        case SerialFormat::Be:
            bytes[i] = static_cast<uint8_t>(number & 0xFF);
            number >>= 8;
            break;
        case SerialFormat::Bcd:
            bytes[i] = static_cast<uint8_t>((number / 10 % 10) << 4 | number % 10);
            number /= 100;
            break;
        case SerialFormat::Ascii:
            bytes[i] = static_cast<uint8_t>('0' + number % 10);
            number /= 10;
            break;
        }
    }
    // The loop left the bytes most significant first: 0x1234 is 12 34 here and becomes 34 12.
    if (format == SerialFormat::Le)
        std::reverse(bytes.begin(), bytes.end());
    return {std::move(bytes), {}};
}

// The place may end exactly at the end of the memory: 4 bytes at 508 fit in 512, at 509 they do
// not.
std::optional<ProductionError> CheckSerialPlace(const SerialPlace& place, int memorySize) {
    // In 64 bits: address + length must not wrap.
    if (place.address < 0 || place.length < 1 ||
        int64_t{place.address} + place.length > int64_t{memorySize})
        return outside(place, memorySize);
    return std::nullopt;
}

std::optional<ProductionError> PutSerial(const SerialPlace& place, uint64_t number,
                                         std::span<uint8_t> image, int memorySize) {
    // The place must fit the smaller of the memory and the image, or the copy below would run past
    // the span. The image size is capped before the cast so that a huge one cannot turn negative.
    const int limit = std::min(
        memorySize, static_cast<int>(std::min<std::size_t>(image.size(), std::size_t{0x7FFFFFFF})));
    if (CheckSerialPlace(place, limit))
        return outside(place, memorySize);
    SerialBytesResult encoded = EncodeSerial(number, place.length, place.format);
    if (encoded.error)
        return encoded.error;
    std::copy(encoded.bytes.begin(), encoded.bytes.end(),
              image.begin() + static_cast<std::ptrdiff_t>(place.address));
    return std::nullopt;
}
