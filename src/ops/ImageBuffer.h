#pragma once

#include "MemoryImage.h"

#include <algorithm>
#include <array>

// A memory image without a view, for hosts that show nothing while a command runs. Starts as
// an erased chip: every byte 0xFF, every mark set.
class ImageBuffer final : public MemoryImage {
public:
    ImageBuffer() {
        m_bytes.fill(0xFF);
        m_marks.fill(1);
    }

    std::span<uint8_t> bytes() override { return m_bytes; }
    std::span<uint8_t> marks() override { return m_marks; }
    int sizeLimit() const override { return m_sizeLimit; }
    void showChanged() override { ++m_changes; }

    void setSizeLimit(int size) { m_sizeLimit = std::clamp(size, 0, ImageSize); }
    // How often a command said the image changed.
    int changes() const { return m_changes; }

private:
    std::array<uint8_t, ImageSize> m_bytes;
    std::array<uint8_t, ImageSize> m_marks;
    int m_sizeLimit = ImageSize;
    int m_changes = 0;
};
