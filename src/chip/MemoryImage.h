#pragma once

#include <cstdint>
#include <span>

// Addresses 0..32767: room for the largest memory of any chip we know (the AT89C55's 20 KB),
// rounded up. The views, the files and the commands all work on images of this size.
inline constexpr int ImageSize = 32768;

// One memory image, Flash or EEPROM, as the commands see it: what the user edits and
// programs, what a read fills, and one mark per byte for the differences a compare found.
class MemoryImage {
public:
    virtual ~MemoryImage() = default;

    // ImageSize bytes; byte n holds address n.
    virtual std::span<uint8_t> bytes() = 0;

    // ImageSize marks: 0 shows the byte as differing (red), anything else as usual.
    virtual std::span<uint8_t> marks() = 0;

    // Number of bytes the selected chip has in this memory, which is what is shown.
    virtual int sizeLimit() const = 0;

    // The bytes or marks were changed from outside: show them now.
    virtual void showChanged() = 0;

    // The whole image was put anew (a file loaded, the chip read): show it, and the edits made
    // before no longer apply to it.
    virtual void showReplaced() { showChanged(); }
};
