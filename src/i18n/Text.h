#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

// A text the user reads, written in Russian, the program's own language. It turns into the
// chosen language where it is used: as a std::string (a message, a caption), through c_str(),
// or as the pattern of Format. A text the chosen language's catalogue lacks shows in Russian.
//
// `Text("...")` is also what xgettext looks for: every text written so is in po/tarnix.pot
// with its Russian as the msgid, and a catalogue per language in po/ translates it.
class Text {
public:
    explicit constexpr Text(const char* russian) : m_russian(russian) {}

    operator std::string() const { return c_str(); }
    // In the chosen language; valid for the whole run.
    const char* c_str() const;
    constexpr const char* russian() const { return m_russian; }

private:
    const char* m_russian;
};

// Compares the text in the chosen language.
bool operator==(const Text& text, std::string_view other);
std::ostream& operator<<(std::ostream& out, const Text& text);
