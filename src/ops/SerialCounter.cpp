#include "ops/SerialCounter.h"

#include "ops/ProductionTexts.h"
#include "platform/FileWrite.h"

#include <charconv>
#include <limits>

namespace {
// A counter file is a short line; anything much bigger is not one.
constexpr std::size_t CounterFileLimit = 4096;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
} // namespace

std::optional<uint64_t> ParseCounterText(const std::string& text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isSpace(text[first]))
        ++first;
    while (last > first && isSpace(text[last - 1]))
        --last;
    if (first == last)
        return std::nullopt;
    const char* begin = text.data() + first;
    const char* end = text.data() + last;
    if (*begin < '0' || *begin > '9') // from_chars would take a leading minus
        return std::nullopt;
    uint64_t value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value, 10);
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

SerialCounterOpen SerialCounter::open(const std::string& path, uint64_t start, uint64_t step) {
    if (step == 0)
        return {std::nullopt, ProductionTexts::CounterStepZero};
    if (path.empty())
        return {SerialCounter(path, start, step), {}};
    const FileReadResult read = ReadWholeFile(path, CounterFileLimit);
    if (!read.ok && read.missing)
        return {SerialCounter(path, start, step), {}};
    if (!read.ok)
        return {std::nullopt, ProductionTexts::CounterReadFailed(path, read.error)};
    const std::optional<uint64_t> next = ParseCounterText(read.data);
    if (!next)
        return {std::nullopt, ProductionTexts::CounterBadContent(path)};
    return {SerialCounter(path, *next, step), {}};
}

SerialCounter::TakeResult SerialCounter::take(int count) {
    TakeResult result;
    if (count <= 0)
        return result;
    // The number after the last one handed out must still be a number: it goes to the file.
    const uint64_t room = std::numeric_limits<uint64_t>::max() - m_next;
    if (room / m_step < static_cast<uint64_t>(count))
        return {{}, ProductionTexts::CounterExhausted};
    const uint64_t after = m_next + m_step * static_cast<uint64_t>(count);
    if (!m_path.empty()) {
        const FileIoResult written = WriteFileReplacing(m_path, std::to_string(after) + "\n");
        if (!written.ok)
            return {{}, ProductionTexts::CounterWriteFailed(m_path, written.error)};
    }
    for (int i = 0; i < count; ++i)
        result.numbers.push_back(m_next + m_step * static_cast<uint64_t>(i));
    m_next = after;
    return result;
}
