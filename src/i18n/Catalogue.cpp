/*
 * Checks a .mo file once while reading it, so that lookups can hand out pointers straight into its
 * bytes. Read settles the byte order, bounds the two tables, pairs each msgid with its
 * translation, sorts the pairs and then takes the plural rule from the header entry. Lookups find
 * an entry by binary search, and a plural lookup then walks to the form the rule picks.
 */
#include "i18n/Catalogue.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr uint32_t Magic = 0x950412de;

// The 32-bit words of the file, in the byte order its magic number tells.
class Words {
public:
    explicit Words(std::span<const unsigned char> bytes) : m_bytes(bytes) {}

    // Must succeed before other words are read, since it sets the byte order at() uses:
    // little-endian is tried first, then big-endian.
    bool readOrder() {
        if (m_bytes.size() < 28)
            return false;
        m_bigEndian = false;
        if (at(0) == Magic)
            return true;
        m_bigEndian = true;
        return at(0) == Magic;
    }

    // The word at `offset`; 0 past the end (the callers check the bounds first).
    uint32_t at(std::size_t offset) const {
        // Subtracting after the first test avoids an offset + 4 that could overflow.
        if (offset > m_bytes.size() || m_bytes.size() - offset < 4)
            return 0;
        const unsigned char* p = m_bytes.data() + offset;
        return m_bigEndian
                   ? uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3]
                   : uint32_t{p[3]} << 24 | uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
    }

    // The string a table entry describes, without its closing NUL; nothing when it or its NUL
    // lies outside the file.
    std::optional<std::string_view> string(std::size_t descriptor) const {
        const uint64_t length = at(descriptor);
        const uint64_t offset = at(descriptor + 4);
        // Both values are 32-bit words held in 64 bits, so the sum can't wrap. Equality is refused
        // because the NUL needs a byte too: length 3 at offset 10 needs a file of at least 14
        // bytes.
        if (offset + length >= m_bytes.size() || m_bytes[offset + length] != 0)
            return std::nullopt;
        return std::string_view(reinterpret_cast<const char*>(m_bytes.data() + offset), length);
    }

    std::size_t size() const { return m_bytes.size(); }

private:
    std::span<const unsigned char> m_bytes;
    bool m_bigEndian = false;
};

// "nplurals=3; plural=(n%10==1 ...);" from the header's Plural-Forms line.
std::string_view headerField(std::string_view header, std::string_view name) {
    for (std::size_t start = 0; start < header.size();) {
        std::size_t end = header.find('\n', start);
        if (end == std::string_view::npos)
            end = header.size();
        const std::string_view line = header.substr(start, end - start);
        if (line.substr(0, name.size()) == name)
            return line.substr(name.size());
        start = end + 1;
    }
    return {};
}

} // namespace

std::optional<Catalogue> Catalogue::Read(std::span<const unsigned char> mo) {
    Words words(mo);
    if (!words.readOrder())
        return std::nullopt;
    // Major revisions other than 0 and 1 are another format.
    if (words.at(4) >> 16 > 1)
        return std::nullopt;
    const uint64_t count = words.at(8);
    const uint64_t originals = words.at(12);
    const uint64_t translations = words.at(16);
    // Each table entry takes 8 bytes, two words; 64-bit arithmetic keeps a huge count from
    // wrapping past this check.
    if (originals + count * 8 > mo.size() || translations + count * 8 > mo.size())
        return std::nullopt;

    Catalogue catalogue;
    std::string_view header;
    for (uint64_t i = 0; i < count; ++i) {
        const std::optional<std::string_view> msgid = words.string(originals + i * 8);
        const std::optional<std::string_view> translation = words.string(translations + i * 8);
        if (!msgid || !translation)
            return std::nullopt;
        if (msgid->empty()) {
            header = *translation;
            continue;
        }
        // A plural entry's msgid is the singular and the plural with a NUL between.
        const std::string_view singular = msgid->substr(0, msgid->find('\0'));
        // Leaving out untranslated entries makes their lookup return null instead of an empty
        // string.
        if (!translation->empty())
            catalogue.m_entries.push_back({singular, *translation});
    }
    // The binary search in entry() relies on this order.
    std::sort(catalogue.m_entries.begin(), catalogue.m_entries.end(),
              [](const Entry& a, const Entry& b) { return a.msgid < b.msgid; });
    catalogue.readHeader(header);
    return catalogue;
}

// Sets the form count and the rule together or not at all; a missing or unusable Plural-Forms line
// leaves the defaults, two forms and no rule.
void Catalogue::readHeader(std::string_view header) {
    const std::string_view forms = headerField(header, "Plural-Forms:");
    const std::size_t count = forms.find("nplurals=");
    const std::size_t plural =
        forms.find("plural=", count == std::string_view::npos ? 0 : count + 9);
    if (count == std::string_view::npos || plural == std::string_view::npos)
        return;
    // The number ends at the first non-digit, and the NUL checked behind the header string stops
    // strtoull at the latest there. The 9 and the 7 below skip "nplurals=" and "plural=".
    const unsigned long long n = std::strtoull(forms.data() + count + 9, nullptr, 10);
    std::string_view expression = forms.substr(plural + 7);
    expression = expression.substr(0, expression.find(';'));
    std::optional<PluralRule> rule = PluralRule::Parse(expression);
    if (n == 0 || !rule)
        return;
    m_pluralForms = n;
    m_plural = std::move(rule);
}

const Catalogue::Entry* Catalogue::entry(std::string_view msgid) const {
    const auto found = std::lower_bound(
        m_entries.begin(), m_entries.end(), msgid,
        [](const Entry& entry, std::string_view key) { return entry.msgid < key; });
    return found != m_entries.end() && found->msgid == msgid ? &*found : nullptr;
}

const char* Catalogue::find(std::string_view msgid) const {
    const Entry* found = entry(msgid);
    // The text ends at a NUL inside the file's bytes, so the pointer works as a C string; for a
    // plural entry that is the first form.
    return found ? found->translation.data() : nullptr;
}

const char* Catalogue::findPlural(std::string_view msgid, unsigned long long count) const {
    const Entry* found = entry(msgid);
    if (!found)
        return nullptr;
    // Without a rule the catalogue counts as English's: one form for 1, another for the rest.
    unsigned long long index = m_plural ? m_plural->evaluate(count) : (count != 1 ? 1 : 0);
    // A rule result outside the declared number of forms falls back to the first form.
    if (index >= m_pluralForms)
        index = 0;
    std::string_view rest = found->translation;
    // Each round drops one form and its NUL: index 2 in "a", "b", "c" drops two and leaves "c".
    for (; index > 0; --index) {
        const std::size_t end = rest.find('\0');
        if (end == std::string_view::npos)
            return nullptr; // fewer forms than the rule picks from
        rest.remove_prefix(end + 1);
    }
    // An empty form counts as untranslated, whether it is the last one or is followed by another
    // form's NUL.
    return rest.empty() || rest.front() == '\0' ? nullptr : rest.data();
}
