/*
 * Checks the one-line JSON events in two ways: whole-text comparisons pin field order and
 * spelling, and a small reader written here takes lines apart so that tests can look up single
 * members. A line goes through parsed(), which checks the closing newline, cuts it off and hands
 * the rest to JsonLine. That walks the text with one shared position, m_pos, and gives nullopt at
 * the first thing it does not accept. The last test feeds the progress limiter made-up time
 * points, so nothing here sleeps or depends on the real clock.
 */
#include "cli/JsonEvents.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <optional>
#include <string>

namespace {

// A small strict JSON reader for one event line: checks the grammar and gives the top-level
// members (strings decoded, anything else as its text). Enough to tell that a script's JSON
// parser will take the line and find the right values in it.
class JsonLine {
public:
    explicit JsonLine(const std::string& text) : m_text(text) {}

    // Good for one call per object: m_pos is not put back, so a second call would go on where the
    // first one stopped.
    std::optional<std::map<std::string, std::string>> members() {
        std::map<std::string, std::string> result;
        skipSpace();
        if (!take('{'))
            return std::nullopt;
        skipSpace();
        // "{}" skips the loop. Inside it a member must follow every comma, so {"a":1,} fails when
        // string() finds no opening quote.
        if (!take('}')) {
            do {
                skipSpace();
                std::optional<std::string> key = string();
                skipSpace();
                // The order matters: key is tested before it is dereferenced. A repeated name is
                // refused, since many parsers would silently keep just one of the two values.
                if (!key || !take(':') || result.count(*key))
                    return std::nullopt;
                std::optional<std::string> value = anyValue();
                if (!value)
                    return std::nullopt;
                result[*key] = *value;
                skipSpace();
            } while (take(','));
            if (!take('}'))
                return std::nullopt;
        }
        skipSpace();
        // Anything left after the closing brace, such as a second object on the same line, makes
        // the line invalid.
        if (m_pos != m_text.size())
            return std::nullopt;
        return result;
    }

private:
    // Moves on only when the character matches, so a failed take() costs nothing and callers can
    // use it to look ahead.
    bool take(char c) {
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    // Line breaks are not skipped, though JSON allows them between tokens: an event has to stay on
    // one line.
    void skipSpace() {
        while (m_pos < m_text.size() && (m_text[m_pos] == ' ' || m_text[m_pos] == '\t'))
            ++m_pos;
    }
    // Gives a string decoded and anything else as written, so the string "null" and the bare word
    // null look the same to the caller. Arrays are not known here: '[' ends in the number branch
    // and is refused.
    std::optional<std::string> anyValue() {
        skipSpace();
        if (m_pos >= m_text.size())
            return std::nullopt;
        const char c = m_text[m_pos];
        if (c == '"')
            return string();
        const std::size_t start = m_pos;
        if (c == '{') { // nested object: checked, kept as text
            int depth = 0;
            bool inString = false;
            for (; m_pos < m_text.size(); ++m_pos) {
                const char d = m_text[m_pos];
                // Braces inside a string must not change the depth, and the character after a
                // backslash is stepped over so that \" does not end the string.
                if (inString) {
                    if (d == '\\')
                        ++m_pos;
                    else if (d == '"')
                        inString = false;
                } else if (d == '"') {
                    inString = true;
                } else if (d == '{') {
                    ++depth;
                } else if (d == '}' && --depth == 0) {
                    // The break skips the loop's own increment, so the closing brace is stepped
                    // over here to become part of the nested text.
                    ++m_pos;
                    break;
                }
            }
            std::string nested = m_text.substr(start, m_pos - start);
            // A second reader checks the grammar of the cut-out text, deeper objects included. An
            // object that is never closed runs to the end of the line and is refused here for its
            // missing brace.
            if (!JsonLine(nested).members())
                return std::nullopt;
            return nested;
        }
        for (const char* word : {"null", "true", "false"}) {
            if (m_text.compare(m_pos, std::string(word).size(), word) == 0) {
                m_pos += std::string(word).size();
                return std::string(word);
            }
        }
        // Number: -?(0|[1-9][0-9]*)(\.[0-9]+)?
        take('-');
        // A leading zero stands alone: 0.50 goes on to the fraction, while 012 stops after the 0
        // and the caller then fails on the 1.
        if (take('0')) {
        } else if (m_pos < m_text.size() && m_text[m_pos] >= '1' && m_text[m_pos] <= '9') {
            while (m_pos < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_pos])))
                ++m_pos;
        } else {
            return std::nullopt;
        }
        if (take('.')) {
            const std::size_t digits = m_pos;
            while (m_pos < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_pos])))
                ++m_pos;
            // A point needs at least one digit after it, so "1." is refused.
            if (m_pos == digits)
                return std::nullopt;
        }
        return m_text.substr(start, m_pos - start);
    }
    std::optional<std::string> string() {
        if (!take('"'))
            return std::nullopt;
        std::string out;
        while (m_pos < m_text.size()) {
            // Unsigned, because where char is signed the bytes of UTF-8 text from 0x80 up would be
            // negative and fail the control character test below.
            const auto c = static_cast<unsigned char>(m_text[m_pos++]);
            if (c == '"')
                return out;
            if (c < 0x20)
                return std::nullopt; // raw control characters are not allowed
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (m_pos >= m_text.size())
                return std::nullopt;
            const char e = m_text[m_pos++];
            // The two strings run in parallel: 'n' is at index 5 of the first, and index 5 of the
            // second is the newline it means.
            const std::string simple = "\"\\/bfnrt";
            const std::string meant = "\"\\/\b\f\n\r\t";
            if (const auto k = simple.find(e); k != std::string::npos) {
                out += meant[k];
            } else if (e == 'u' && m_pos + 4 <= m_text.size()) {
                const unsigned code = std::stoul(m_text.substr(m_pos, 4), nullptr, 16);
                m_pos += 4;
                if (code >= 0x80)
                    return std::nullopt; // the writer escapes only control characters
                // Below 0x80 a code is a single UTF-8 byte, so the cast gives the whole character.
                out += static_cast<char>(code);
            } else {
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    std::string m_text;
    std::size_t m_pos = 0;
};

// The checks do not stop the test. A line that fails to parse gives an empty map, and the at()
// calls of the tests then throw instead of comparing wrong values.
std::map<std::string, std::string> parsed(const std::string& line) {
    EXPECT_FALSE(line.empty());
    EXPECT_EQ(line.back(), '\n');
    EXPECT_EQ(line.find('\n'), line.size() - 1) << "one line: " << line;
    std::optional<std::map<std::string, std::string>> members =
        JsonLine(line.substr(0, line.size() - 1)).members();
    EXPECT_TRUE(members) << line;
    return members.value_or(std::map<std::string, std::string>{});
}

TEST(JsonEventsTest, StringsRoundTripThroughAJsonReader) {
    const std::string texts[] = {
        "plain",
        "quote \" and backslash \\",
        "tab\tnewline\ncr\r",
        std::string("nul\0 and \x01 \x1f \x7f", 14), // all 14 characters, the NUL too
        "C:\\прошивки\\файл.hex",
        "emoji \xF0\x9F\x98\x80 and U+2028 \xE2\x80\xA8",
    };
    for (const std::string& text : texts) {
        const std::map<std::string, std::string> members = parsed(JsonStartEvent(text, "write"));
        EXPECT_EQ(members.at("port"), text);
    }
    EXPECT_EQ(JsonString("a\"b\\c\n\x01"), "\"a\\\"b\\\\c\\n\\u0001\"");
}

TEST(JsonEventsTest, InvalidUtf8BecomesReplacementCharacters) {
    // Each byte that is not part of a valid sequence becomes its own U+FFFD (EF BF BD): the three
    // surrogate bytes give three. In the first case E9 would open a longer sequence, but '.'
    // cannot continue it, so the dot is kept.
    const struct {
        std::string text;
        std::string expected;
    } cases[] = {
        {"caf\xE9.hex", "caf\xEF\xBF\xBD.hex"},                                   // Latin-1 byte
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                                 // overlong '/'
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},                 // surrogate
        {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // past U+10FFFF
        {"cut \xD0", "cut \xEF\xBF\xBD"},         // sequence cut short
        {"\xD0\x9F\xD1\x80", "\xD0\x9F\xD1\x80"}, // "Пр": valid, kept
    };
    for (const auto& c : cases)
        EXPECT_EQ(JsonString(c.text), "\"" + c.expected + "\"");
}

TEST(JsonEventsTest, EventsHaveSchemaEventAndTheirFields) {
    EXPECT_EQ(JsonStartEvent("COM1", "write"),
              "{\"schema\":1,\"event\":\"start\",\"port\":\"COM1\",\"operation\":\"write\"}\n");
    EXPECT_EQ(JsonProgressEvent("COM2", 512, 2048),
              "{\"schema\":1,\"event\":\"progress\",\"port\":\"COM2\",\"done\":512,"
              "\"total\":2048}\n");
    EXPECT_EQ(JsonSummaryEvent(3, {{"done", 2}, {"mismatch", 1}}),
              "{\"schema\":1,\"event\":\"summary\",\"exit_code\":3,\"counts\":{\"done\":2,"
              "\"mismatch\":1}}\n");
    // No counts still gives an object, not null; the reader hands nested objects back as text.
    EXPECT_EQ(parsed(JsonSummaryEvent(0, {})).at("counts"), "{}");
    EXPECT_EQ(JsonVersionEvent("0.2.0"),
              "{\"schema\":1,\"event\":\"version\",\"program\":\"tarnix-cli\","
              "\"version\":\"0.2.0\"}\n");
}

TEST(JsonEventsTest, ResultNullsWhatDoesNotApplyAndAddsTheMismatch) {
    JsonResult result;
    result.port = "COM3";
    result.chip = "AT89C2051";
    result.signature = "1E 21 00";
    result.operation = "write";
    result.outcome = "done";
    result.crc32 = "CBF43926";
    // The largest 64-bit number has to come out digit for digit; passed through a double it would
    // become 18446744073709551616.
    result.serial = 18446744073709551615u;
    result.seconds = 2.345;
    // No mismatch was set, so its two fields are absent rather than null, unlike the chip or
    // serial of the second result. Seconds are rounded to two decimals.
    EXPECT_EQ(JsonResultEvent(result),
              "{\"schema\":1,\"event\":\"result\",\"port\":\"COM3\",\"chip\":\"AT89C2051\","
              "\"signature\":\"1E 21 00\",\"operation\":\"write\",\"outcome\":\"done\","
              "\"exit_code\":0,\"crc32\":\"CBF43926\",\"serial\":18446744073709551615,"
              "\"seconds\":2.35}\n");

    JsonResult failed;
    failed.port = "COM1";
    failed.operation = "verify";
    failed.outcome = "mismatch";
    failed.exitCode = 3;
    // Seven differing bytes, the first at 0x10. The address is expected as decimal 16, since JSON
    // has no hexadecimal numbers.
    failed.mismatch = JsonResult::Mismatch{7, 0x10};
    const std::map<std::string, std::string> members = parsed(JsonResultEvent(failed));
    EXPECT_EQ(members.at("chip"), "null");
    EXPECT_EQ(members.at("signature"), "null");
    EXPECT_EQ(members.at("crc32"), "null");
    EXPECT_EQ(members.at("serial"), "null");
    EXPECT_EQ(members.at("seconds"), "0.00");
    EXPECT_EQ(members.at("exit_code"), "3");
    EXPECT_EQ(members.at("mismatch_count"), "7");
    EXPECT_EQ(members.at("mismatch_address"), "16");
    EXPECT_EQ(members.at("schema"), "1");
    EXPECT_EQ(members.at("event"), "result");
}

TEST(JsonEventsTest, ProgressLimitedToTenASecondPerPort) {
    using namespace std::chrono_literals;
    const JsonProgressLimiter::Clock::time_point start{};
    JsonProgressLimiter port;
    // An update every 10 ms for two seconds: 200 offered, one per 100 ms let through.
    int admitted = 0;
    // Offers run from 0 to 1990 ms; those at 0, 100, ... 1900 ms pass, which makes 20.
    for (int i = 0; i < 200; ++i)
        admitted += port.admit(start + i * 10ms) ? 1 : 0;
    EXPECT_EQ(admitted, 20);

    JsonProgressLimiter other; // ports do not share a budget
    EXPECT_TRUE(other.admit(start));
    // The limit is exact: 99 ms after the last admitted update is too early, 100 ms is enough.
    EXPECT_FALSE(other.admit(start + 99ms));
    EXPECT_TRUE(other.admit(start + 100ms));
    EXPECT_FALSE(other.admit(start + 150ms)); // counted from the last one let through
    EXPECT_TRUE(other.admit(start + 200ms));
}

} // namespace
