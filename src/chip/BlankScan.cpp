/*
 * Counts the bytes that are not 0xFF in one pass, noting where the first stands.
 */
#include "chip/BlankScan.h"

NonBlank FindNonBlank(std::span<const uint8_t> bytes) {
    NonBlank found;
    for (size_t at = 0; at < bytes.size(); ++at) {
        if (bytes[at] == 0xFF)
            continue;
        if (found.count == 0)
            found.firstAddress = static_cast<int>(at);
        ++found.count;
    }
    return found;
}
