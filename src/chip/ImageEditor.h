#pragma once

#include "chip/ImageBuffer.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

// Addresses first to last, both included.
struct ByteRange {
    int first = 0;
    int last = 0;

    int length() const { return last - first + 1; }
    bool operator==(const ByteRange&) const = default;
};

// What became of an edit.
enum class EditResult {
    Done,          // the bytes changed: one more step to undo
    Unchanged,     // the image already held them: no step
    OutsideMemory, // some byte would lie past the chip's memory: nothing changed
    Empty,         // no bytes, or an empty pattern: nothing changed
};

// The user's edits of one memory image. The image has the chip's fixed size, so an edit
// overwrites and never inserts; it reaches only the chip's memory (the image's size limit).
// Each edit is one step that undo takes back, bytes and red marks together, and redo puts
// again; every change is told to the image's followers (the view, the checksum).
//
// The history belongs to the image as it stands: when the image is put anew (a file, a read)
// or changes size (another chip) it starts again, and it is dropped as soon as it is looked at
// with bytes that anyone else changed (a compare that puts them back leaves it).
class ImageEditor final {
public:
    // Undo keeps the latest steps that fit in this many bytes.
    static constexpr std::size_t DefaultHistoryBytes = 8u << 20;

    explicit ImageEditor(ImageBuffer& image, std::size_t historyBytes = DefaultHistoryBytes);
    ~ImageEditor();
    ImageEditor(const ImageEditor&) = delete;
    ImageEditor& operator=(const ImageEditor&) = delete;

    ImageBuffer& image() const { return m_image; }
    // Bytes an edit may reach: the chip's memory.
    int size() const { return m_image.sizeLimit(); }

    // Overwrites the bytes from `address` on.
    EditResult write(int address, std::span<const uint8_t> bytes);
    // Fills the range with `pattern`, repeated from its first address and cut at its last.
    EditResult fill(ByteRange range, std::span<const uint8_t> pattern);

    // A step to take back or to put again; none once the bytes were changed by anyone else.
    bool canUndo() const;
    bool canRedo() const;
    // Takes back the latest step, or puts the latest undone one again; the range it touched,
    // or nothing when there was no step.
    std::optional<ByteRange> undo();
    std::optional<ByteRange> redo();

    // Forgets every step.
    void newHistory();

    // Called when an edit, undo or redo, or a new history, changed what canUndo() or canRedo()
    // say; a change by anyone else is told to the image's followers instead.
    void onHistoryChange(std::function<void()> listener) { m_historyChanged = std::move(listener); }

private:
    // One step holds the other state of the bytes it touched: the bytes and marks it replaced
    // while it is done, the ones it put there while it is undone. Undo and redo swap them.
    struct Step {
        int address = 0;
        std::vector<uint8_t> bytes;
        std::vector<uint8_t> marks;

        std::size_t cost() const { return bytes.size() + marks.size() + sizeof(Step); }
        ByteRange range() const { return {address, address + static_cast<int>(bytes.size()) - 1}; }
    };

    EditResult put(int address, std::vector<uint8_t> bytes);
    std::optional<ByteRange> swapLatest(std::vector<Step>& from, std::vector<Step>& to);
    void swapIn(Step& step);
    void trimHistory();
    void imageChanged(ImageChange change);
    bool imageIsAsKnown() const;
    void rememberImage();
    // No steps, so no bytes to keep (an image the user never edits costs no copy).
    void forgetImage();
    void tellChanged();
    void historyChanged();

    ImageBuffer& m_image;
    std::size_t m_historyBytes;
    std::vector<Step> m_undo;
    std::vector<Step> m_redo;
    // The bytes as the steps last left them, kept while there are steps: a change by anyone
    // else shows as a difference.
    std::vector<uint8_t> m_known;
    int m_knownSize = 0;
    bool m_telling = false;
    int m_followKey = 0;
    std::function<void()> m_historyChanged;
};
