// The INI text layer on any file: lookups must not fail, and a value set must read back as
// set while every other entry reads as before.
#include "platform/IniProfile.h"

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// Aborting ends the process, so libFuzzer counts the input as a crash and keeps it. Unlike assert,
// it still works when NDEBUG is defined.
void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

// Folds only ASCII letters, so "Options" equals "options"; any other byte must match exactly.
bool SameName(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);

    static const char* const entries[][2] = {
        {"Options", "Port"}, {"options", "NOTENDMESSAGE"},
        {"Position", "Top"}, {"Files", "0"},
        {"Files", "1"},      {"Ports", "COM1"},
        {"Font", "Name1"},   {"Location", "WorkDirectory"},
    };
    for (const auto& [section, key] : entries) {
        // The parsed number is dropped: for arbitrary text, the parse only has to return without
        // crashing.
        std::optional<std::string> value = IniFindValue(text, section, key);
        if (value) {
            IniParseInteger(*value);
        }
    }

    for (const auto& [section, key] : entries) {
        // Each change starts from the original text, so a failure points to a single set and not
        // to a chain of them.
        std::optional<std::string> changed =
            IniSetValue(text, section, key, "/home/u/прошивка.hex");
        Check(changed.has_value());
        Check(IniFindValue(*changed, section, key) == "/home/u/прошивка.hex");
        for (const auto& [otherSection, otherKey] : entries) {
            // The entry just set is left out, as its value was meant to change. For the others,
            // two empty optionals compare equal, so an absent entry must stay absent.
            if (!SameName(otherSection, section) || !SameName(otherKey, key)) {
                Check(IniFindValue(*changed, otherSection, otherKey) ==
                      IniFindValue(text, otherSection, otherKey));
            }
        }
    }
    return 0;
}
