#include "chip/ImageEditor.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

ImageEditor::ImageEditor(ImageBuffer& image, std::size_t historyBytes)
    : m_image(image), m_historyBytes(historyBytes) {
    forgetImage();
    m_followKey = m_image.follow([this](ImageChange change) { imageChanged(change); });
}

ImageEditor::~ImageEditor() {
    m_image.unfollow(m_followKey);
}

EditResult ImageEditor::write(int address, std::span<const uint8_t> bytes) {
    if (bytes.empty())
        return EditResult::Empty;
    if (address < 0 || static_cast<int64_t>(address) + static_cast<int64_t>(bytes.size()) >
                           static_cast<int64_t>(size()))
        return EditResult::OutsideMemory;
    return put(address, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

EditResult ImageEditor::fill(ByteRange range, std::span<const uint8_t> pattern) {
    if (pattern.empty() || range.last < range.first)
        return EditResult::Empty;
    if (range.first < 0 || range.last >= size())
        return EditResult::OutsideMemory;
    std::vector<uint8_t> bytes(static_cast<std::size_t>(range.length()));
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = pattern[i % pattern.size()];
    return put(range.first, std::move(bytes));
}

EditResult ImageEditor::put(int address, std::vector<uint8_t> bytes) {
    // A step over bytes that someone else changed would put their old values back on undo.
    if (!imageIsAsKnown())
        newHistory();
    const auto at = static_cast<std::size_t>(address);
    const std::span<uint8_t> target = m_image.bytes().subspan(at, bytes.size());
    if (std::ranges::equal(target, bytes))
        return EditResult::Unchanged;

    if (m_undo.empty() && m_redo.empty())
        rememberImage(); // the first step: from now on a change by anyone else must show
    Step step;
    step.address = address;
    step.bytes = std::move(bytes);
    const std::span<const uint8_t> marks = m_image.marks().subspan(at, step.bytes.size());
    step.marks.assign(marks.begin(), marks.end());
    swapIn(step); // the image takes the new bytes, the step keeps the old ones
    m_undo.push_back(std::move(step));
    m_redo.clear();
    trimHistory();
    tellChanged();
    historyChanged();
    return EditResult::Done;
}

bool ImageEditor::canUndo() const {
    return !m_undo.empty() && imageIsAsKnown();
}

bool ImageEditor::canRedo() const {
    return !m_redo.empty() && imageIsAsKnown();
}

std::optional<ByteRange> ImageEditor::undo() {
    return swapLatest(m_undo, m_redo);
}

std::optional<ByteRange> ImageEditor::redo() {
    return swapLatest(m_redo, m_undo);
}

std::optional<ByteRange> ImageEditor::swapLatest(std::vector<Step>& from, std::vector<Step>& to) {
    if (!imageIsAsKnown())
        newHistory();
    if (from.empty())
        return std::nullopt;
    Step step = std::move(from.back());
    from.pop_back();
    swapIn(step);
    const ByteRange range = step.range();
    to.push_back(std::move(step));
    tellChanged();
    historyChanged();
    return range;
}

void ImageEditor::swapIn(Step& step) {
    const auto at = static_cast<std::size_t>(step.address);
    const std::size_t count = step.bytes.size();
    std::swap_ranges(step.bytes.begin(), step.bytes.end(),
                     m_image.bytes().subspan(at, count).begin());
    std::swap_ranges(step.marks.begin(), step.marks.end(),
                     m_image.marks().subspan(at, count).begin());
    std::copy_n(m_image.bytes().begin() + static_cast<std::ptrdiff_t>(at), count,
                m_known.begin() + static_cast<std::ptrdiff_t>(at));
}

void ImageEditor::trimHistory() {
    auto cost = [](std::size_t sum, const Step& step) { return sum + step.cost(); };
    std::size_t total = std::accumulate(m_undo.begin(), m_undo.end(), std::size_t{0}, cost);
    // The latest step stays whatever it costs: the edit just made can always be undone.
    std::size_t dropped = 0;
    while (dropped + 1 < m_undo.size() && total > m_historyBytes)
        total -= m_undo[dropped++].cost();
    m_undo.erase(m_undo.begin(), m_undo.begin() + static_cast<std::ptrdiff_t>(dropped));
}

void ImageEditor::newHistory() {
    forgetImage();
    if (m_undo.empty() && m_redo.empty())
        return;
    m_undo.clear();
    m_redo.clear();
    historyChanged();
}

void ImageEditor::imageChanged(ImageChange change) {
    if (m_telling)
        return; // our own change
    switch (change) {
    case ImageChange::Replaced:
        newHistory();
        break;
    case ImageChange::Size:
        // Told again with the same size whenever the chip is chosen anew: only a new size ends
        // the history.
        if (size() != m_knownSize)
            newHistory();
        break;
    case ImageChange::Contents:
        // Nothing yet: a compare reads the chip into the image and puts the bytes back. Bytes
        // that stay changed end the history when it is next looked at.
        break;
    }
}

bool ImageEditor::imageIsAsKnown() const {
    // Without steps nothing is put back, so any bytes will do.
    return (m_undo.empty() && m_redo.empty()) || std::ranges::equal(m_image.bytes(), m_known);
}

void ImageEditor::rememberImage() {
    m_known.assign(m_image.bytes().begin(), m_image.bytes().end());
    m_knownSize = size();
}

void ImageEditor::forgetImage() {
    m_known.clear();
    m_known.shrink_to_fit();
    m_knownSize = size();
}

void ImageEditor::tellChanged() {
    m_telling = true;
    m_image.showChanged();
    m_telling = false;
}

void ImageEditor::historyChanged() {
    if (m_historyChanged)
        m_historyChanged();
}
