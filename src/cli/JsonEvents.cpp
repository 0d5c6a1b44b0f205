/*
 * Builds the JSON events as strings, one object per line with its newline, and leaves the writing
 * to the caller. Each builder lets head open the object, appends its fields in a fixed order and
 * closes the brace itself. Text that varies goes through JsonString, which uses utf8Length to keep
 * valid sequences and replace other bytes, so the output is valid UTF-8 for any input. The
 * progress limiter is separate and holds the only state kept between calls.
 */
#include "cli/JsonEvents.h"

#include "ops/ProductionLog.h"

#include <charconv>
#include <cstdio>

namespace {

// Length of the valid UTF-8 sequence starting at text[i], or 0 when the byte there does not
// start one (overlong forms, surrogates and code points past U+10FFFF are not valid).
std::size_t utf8Length(std::string_view text, std::size_t i) {
    // Where char is signed, bytes from 0x80 up would be negative and fail the range tests below
    // without this cast.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    unsigned char low = 0x80; // bounds of the second byte
    unsigned char high = 0xBF;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // The second byte's bounds do the rejecting: E0 80 80 is overlong and fails low = A0,
        // while ED A0 80 would be the surrogate U+D800 and fails high = 9F.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        // F4 8F BF BF is U+10FFFF, the last code point, so a second byte of 90 after F4 is too
        // high.
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The length test must come first: it keeps a sequence cut off by the end of the text from
    // being read past it.
    if (i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (byte(i + k) < 0x80 || byte(i + k) > 0xBF)
            return 0;
    }
    return length;
}

// The text as a JSON string, or null when it is empty.
std::string stringOrNull(const std::string& text) {
    return text.empty() ? "null" : JsonString(text);
}

// Leaves the object open, so callers start each field with a comma. The event name is not escaped
// and must be a plain word.
std::string head(const char* event) {
    return "{\"schema\":" + std::to_string(JsonSchemaVersion) + ",\"event\":\"" + event + "\"";
}

} // namespace

std::string JsonString(std::string_view text) {
    std::string out = "\"";
    // The index moves inside the body, by one byte or by a whole sequence.
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += static_cast<char>(c);
                }
            }
            ++i;
            continue;
        }
        const std::size_t length = utf8Length(text, i);
        // Only one byte is skipped, so the scan picks up again at the next valid start. A text
        // ending in E2 82 gives two replacement characters.
        if (length == 0) {
            out += "\xEF\xBF\xBD"; // U+FFFD for the stray byte
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out + '"';
}

std::string JsonStartEvent(const std::string& port, const std::string& operation) {
    return head("start") + ",\"port\":" + JsonString(port) +
           ",\"operation\":" + JsonString(operation) + "}\n";
}

std::string JsonProgressEvent(const std::string& port, int64_t done, int64_t total) {
    return head("progress") + ",\"port\":" + JsonString(port) +
           ",\"done\":" + std::to_string(done) + ",\"total\":" + std::to_string(total) + "}\n";
}

std::string JsonResultEvent(const JsonResult& result) {
    std::string line = head("result") + ",\"port\":" + JsonString(result.port) +
                       ",\"chip\":" + stringOrNull(result.chip) +
                       ",\"signature\":" + stringOrNull(result.signature) +
                       ",\"operation\":" + JsonString(result.operation) +
                       ",\"outcome\":" + JsonString(result.outcome) +
                       ",\"exit_code\":" + std::to_string(result.exitCode) +
                       ",\"crc32\":" + stringOrNull(result.crc32) + ",\"serial\":" +
                       (result.serial ? std::to_string(*result.serial) : std::string("null")) +
                       ",\"seconds\":" + SecondsText(result.seconds);
    // Without a mismatch both fields are absent, whereas an empty chip, signature or crc32 and a
    // missing serial are written as null.
    if (result.mismatch) {
        line += ",\"mismatch_count\":" + std::to_string(result.mismatch->count) +
                ",\"mismatch_address\":" + std::to_string(result.mismatch->firstAddress);
    }
    return line + "}\n";
}

std::string JsonSummaryEvent(int exitCode, const std::vector<std::pair<std::string, int>>& counts) {
    std::string line =
        head("summary") + ",\"exit_code\":" + std::to_string(exitCode) + ",\"counts\":{";
    // Pairs keep the order given: done 2, mismatch 1 becomes {"done":2,"mismatch":1}. Equal names
    // are not merged.
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (i > 0)
            line += ',';
        line += JsonString(counts[i].first) + ':' + std::to_string(counts[i].second);
    }
    return line + "}}\n";
}

std::string JsonVersionEvent(const std::string& version) {
    return head("version") + ",\"program\":\"tarnix-cli\",\"version\":" + JsonString(version) +
           "}\n";
}

bool JsonProgressLimiter::admit(Clock::time_point now) {
    // The first call passes. A refused call leaves m_last alone, so the spacing runs from the last
    // admitted event and a fast stream cannot put off the next one forever.
    if (m_last && now - *m_last < Spacing)
        return false;
    m_last = now;
    return true;
}
