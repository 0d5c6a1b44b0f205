/*
 * Builds fault settings for the simulated programmer, each with a single deviation set and the
 * rest left at its default. A test passes the result into its device configuration, so a table row
 * can state its fault inline. Faults tied to a byte number are triggered by the bytes the device
 * receives, counted from 1.
 */
#pragma once

#include "DeviceModel.h"

// One fault at a time, for the tables of line cases.
namespace Faults {

// The numbered byte is itself unanswered: silentFrom(2) still lets the first byte get its answer.
inline DeviceFaults silentFrom(uint64_t byteNumber) {
    DeviceFaults faults;
    faults.silentFrom = byteNumber;
    return faults;
}
inline DeviceFaults hangUpAfter(uint64_t byteNumber) {
    DeviceFaults faults;
    faults.hangUpAfter = byteNumber;
    return faults;
}
inline DeviceFaults wrongEcho(uint8_t command, uint8_t value) {
    DeviceFaults faults;
    faults.wrongEcho = DeviceFaults::WrongEcho{command, value};
    return faults;
}
// The offset counts from 0 within one answer: with (2, 1, 0x06) the answer 8C 05 becomes 8C 06.
inline DeviceFaults wrongAnswer(uint64_t byteNumber, std::size_t offset, uint8_t value) {
    DeviceFaults faults;
    faults.wrongAnswer = DeviceFaults::WrongAnswer{byteNumber, offset, value};
    return faults;
}
inline DeviceFaults shortAnswer(uint64_t byteNumber, std::size_t length) {
    DeviceFaults faults;
    faults.shortAnswer = DeviceFaults::ShortAnswer{byteNumber, length};
    return faults;
}
inline DeviceFaults lateAnswer(uint64_t byteNumber) {
    DeviceFaults faults;
    faults.lateAnswer = byteNumber;
    return faults;
}
// Blocks count from 0 and the length includes the header byte, so (4, 20) cuts the fifth block to
// 20 of 33 bytes.
inline DeviceFaults shortBlock(int block, std::size_t length) {
    DeviceFaults faults;
    faults.shortBlock = DeviceFaults::ShortBlock{block, length};
    return faults;
}
inline DeviceFaults badBlock(int block, uint8_t header) {
    DeviceFaults faults;
    faults.badBlock = DeviceFaults::BadBlock{block, header};
    return faults;
}
inline DeviceFaults wrongReady(int address, uint8_t value) {
    DeviceFaults faults;
    faults.wrongReady = DeviceFaults::WrongReady{address, value};
    return faults;
}
inline DeviceFaults wrongAck(int address, uint8_t value) {
    DeviceFaults faults;
    faults.wrongAck = DeviceFaults::WrongAck{address, value};
    return faults;
}

} // namespace Faults
