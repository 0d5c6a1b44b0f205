#pragma once

#include "chip/MemoryImage.h"

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

// What a follower of an image is told changed: some bytes or marks, the whole image put anew,
// the size.
enum class ImageChange { Contents, Replaced, Size };

// One memory image as the program owns it: the window and the command line's host each hold
// a Flash and an EEPROM image, and a hex view shows one without owning it. Starts as an erased
// chip: every byte 0xFF, every mark set, room for the largest chip.
//
// Whoever writes bytes or marks says so with showChanged(); the followers (the view, whatever
// shows a sum of the bytes) hear of that and of every size change.
class ImageBuffer final : public MemoryImage {
public:
    using Follower = std::function<void(ImageChange)>;

    ImageBuffer();
    // The followers belong to this image: a copy would tell them of changes they do not see.
    ImageBuffer(const ImageBuffer&) = delete;
    ImageBuffer& operator=(const ImageBuffer&) = delete;

    std::span<uint8_t> bytes() override { return m_bytes; }
    std::span<uint8_t> marks() override { return m_marks; }
    int sizeLimit() const override { return m_sizeLimit; }
    void showChanged() override { tell(ImageChange::Contents); }
    void showReplaced() override { tell(ImageChange::Replaced); }

    // Told to the followers even when the size stays: a view shown for the first time takes it.
    void setSizeLimit(int size);

    // `follower` hears of every change until unfollow() with the key this returns; it must not
    // unfollow while it is being told.
    int follow(Follower follower);
    void unfollow(int key);

private:
    void tell(ImageChange change);

    std::array<uint8_t, ImageSize> m_bytes;
    std::array<uint8_t, ImageSize> m_marks;
    int m_sizeLimit = ImageSize;
    std::vector<std::pair<int, Follower>> m_followers;
    int m_nextKey = 0;
};
