#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The compact text of what crosses a serial line, shared by the byte log and the tests'
// line records, and the reading of such texts back into bytes.

enum class PortCallKind { Write, Read };

// One call on a port: "W 09" for a write, "R2 89 01" for a read of two bytes that got both,
// "R1 -" for a read that got nothing. A write shows only the bytes the port took; a call
// that failed moved no bytes and reads the same way as one that timed out.
std::string PortCallText(PortCallKind kind, int requested, std::span<const uint8_t> bytes);

// The bytes of a transcript, per direction.
struct LineBytes {
    std::vector<uint8_t> sent;     // from the PC to the device
    std::vector<uint8_t> received; // from the device to the PC
    std::string error;             // empty when every part was understood

    bool ok() const { return error.empty(); }
};

// Reads a transcript in any of its forms: the byte log (a call a line, after a time stamp,
// e.g. "12.345 R2 89 01"; lines whose text starts with '#' are notes), a line record's text
// ("W 09, R2 89 01") and the simulator's trace ("in 09" from the PC, "out 89" to it).
// Parts are separated by line breaks or commas. On the first part not understood the error
// names it and the bytes so far are kept.
LineBytes ParseLineBytes(std::string_view text);
