#pragma once

#include <string>

// The progress window of a bulk transfer, as the engines drive it. The GUI implements it
// with its read and programming windows; tests record the calls.
class TransferProgress {
public:
    virtual ~TransferProgress() = default;

    // Shows the window, not modal, with this label and gauge range.
    virtual void show(const std::string& label, int minimum, int maximum) = 0;

    // One pass over the window events pending right now, so the window gets drawn. Called
    // once per transfer, just after show().
    virtual void pumpEvents() = 0;

    // How many bytes the transfer moves, told right after show(): the positions count bytes,
    // while a read's gauge ends one short of them. Nothing to do for a window.
    virtual void setByteCount(int /*bytes*/) {}

    // Moves the gauge; it keeps the position within its range.
    virtual void setPosition(int position) = 0;

    // Called after every block or byte of a transfer, which can take most of a minute:
    // keep the window painted and the desktop answered, but let no user input through
    // beyond a request to stop (see cancelRequested()).
    // Called thousands of times, so an implementation does real work only now and then.
    virtual void keepAlive() = 0;

    virtual void hide() = 0;

    // True once the user has asked the transfer to stop. The engines ask at the points where
    // the device can be left cleanly (between read blocks, at a ready code of a programming
    // run), so a request made during pumpEvents() or keepAlive() takes effect at the next one.
    virtual bool cancelRequested() const { return false; }
};

// For callers with no window: tools, benchmarks.
class NullProgress final : public TransferProgress {
public:
    void show(const std::string&, int, int) override {}
    void pumpEvents() override {}
    void setPosition(int) override {}
    void keepAlive() override {}
    void hide() override {}
};
