/*
 * Checks the buffer that holds a chip image, one mark per byte and a size limit. Changing a byte
 * tells nobody by itself; the writer calls showChanged afterwards, and the buffer passes that and
 * size changes on to its followers.
 */
#include "chip/ImageBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

TEST(ImageBuffer, StartsAsAnErasedChipWithRoomForTheLargest) {
    ImageBuffer image;
    EXPECT_EQ(image.bytes().size(), static_cast<std::size_t>(ImageSize));
    EXPECT_EQ(image.marks().size(), static_cast<std::size_t>(ImageSize));
    EXPECT_TRUE(std::ranges::all_of(image.bytes(), [](uint8_t b) { return b == 0xFF; }));
    EXPECT_TRUE(std::ranges::all_of(image.marks(), [](uint8_t m) { return m == 1; }));
    EXPECT_EQ(image.sizeLimit(), ImageSize);
}

TEST(ImageBuffer, SizeLimitStaysWithinTheImage) {
    ImageBuffer image;
    const struct {
        int asked;
        int kept;
    } cases[] = {{-5, 0}, {64, 64}, {40000, ImageSize}};
    for (const auto& c : cases) {
        // -5 is raised to 0 and 40000 is cut to ImageSize, so the limit can serve as a length
        // within the image.
        image.setSizeLimit(c.asked);
        EXPECT_EQ(image.sizeLimit(), c.kept) << c.asked;
    }
}

TEST(ImageBuffer, FollowersHearOfEveryChangeUntilTheyStop) {
    ImageBuffer image;
    std::vector<ImageChange> first;
    std::vector<ImageChange> second;
    const int key = image.follow([&](ImageChange change) { first.push_back(change); });
    image.follow([&](ImageChange change) { second.push_back(change); });

    image.bytes()[3] = 0x12;
    image.showChanged();
    image.setSizeLimit(4096);
    image.setSizeLimit(4096); // the same size is told again: a new view takes it from there
    image.unfollow(key);
    // Only the second follower is left, so its list ends with one Contents more than the first.
    image.showChanged();

    using enum ImageChange;
    EXPECT_EQ(first, (std::vector{Contents, Size, Size}));
    EXPECT_EQ(second, (std::vector{Contents, Size, Size, Contents}));
}
