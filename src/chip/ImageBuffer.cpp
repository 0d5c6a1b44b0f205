/*
 * Holds an image's bytes, marks and size limit, and tells followers of changes in the order they
 * registered.
 */
#include "chip/ImageBuffer.h"

#include <algorithm>

ImageBuffer::ImageBuffer() {
    m_bytes.fill(0xFF);
    m_marks.fill(1);
}

void ImageBuffer::setSizeLimit(int size) {
    m_sizeLimit = std::clamp(size, 0, ImageSize);
    tell(ImageChange::Size);
}

int ImageBuffer::follow(Follower follower) {
    // Keys count up from 1 and are not reused after unfollow(), so an old key cannot remove a
    // later follower.
    m_followers.emplace_back(++m_nextKey, std::move(follower));
    return m_nextKey;
}

void ImageBuffer::unfollow(int key) {
    std::erase_if(m_followers, [key](const auto& entry) { return entry.first == key; });
}

void ImageBuffer::tell(ImageChange change) {
    // By index: a follower may start another following while it is told.
    for (std::size_t i = 0; i < m_followers.size(); ++i)
        m_followers[i].second(change);
}
