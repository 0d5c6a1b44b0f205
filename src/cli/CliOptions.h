#pragma once

#include "chip/MemoryKind.h"
#include "ops/FileFilters.h"
#include "ops/LockFuseBits.h"
#include "ops/SerialNumber.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class CliOperation {
    Identify,
    Read,
    Write,
    Verify,
    Erase,
    Lock,
    Fuse,
    ReadBits,
    Ports,
    Checksum,
    BlankCheck,
};

// One command line of tarnix-cli.
struct CliOptions {
    std::vector<std::string> ports;    // -P, in the order given; empty: the configured port
                                       // "auto": the one device where the programmer answers
    std::optional<int> chip;           // -c: a ChipTable row; none: identify automatically
    bool yes = false;                  // answers the erase question
    bool force = false;                // goes on when the signature cannot be read
    bool verify = true;                // --no-verify clears it
    bool erase = true;                 // --no-erase clears it
    bool eraseAsked = false;           // --erase: erase before writing the EEPROM too
    bool quiet = false;                // -q: no progress bar, no status lines
    std::string trace;                 // --trace FILE; empty for none
    std::optional<ImageFormat> format; // --format; none: from the file's extension
    bool help = false;
    bool version = false; // --version: the program's name and version, nothing else
    bool probe = false;   // ports --probe: ask each device for the programmer

    // Production runs
    std::optional<SerialPlace> serial; // --serial MEM:ADDR:LEN[:FORMAT]
    uint64_t serialStart = 1;          // --serial-start
    uint64_t serialStep = 1;           // --serial-step
    std::string serialFile;            // --serial-file: the next number between runs
    std::string log;                   // --log FILE: one CSV row per chip
    bool json = false;                 // --json: JSON Lines on standard output
    std::optional<uint32_t> expectCrc; // --expect-crc: the file's CRC-32 must be this
    bool ifDifferent = false;          // --if-different: program only a chip that differs
    bool loop = false;                 // --loop: chip after chip
    int count = 0;                     // --count N: end the loop after N chips; 0: no end

    CliOperation operation = CliOperation::Identify;
    MemoryKind memory = mkFlash; // read, write, verify
    std::string file;            // read, write, verify; checksum (optional)
    LockFuseBits bits;           // lock, fuse
};

struct CliParse {
    std::optional<CliOptions> options; // empty when the command line is wrong
    std::string error;                 // why, in the program's language
};

// Parses the arguments after the program name.
CliParse ParseCliArgs(const std::vector<std::string>& args);

// The format a file is read or written in: the --format option, else the extension (.hex,
// .bin, .eep, in any letter case). None when neither says.
std::optional<ImageFormat> FormatOf(const CliOptions& options, const std::string& file);

// Whether a write erases the chip first. A chip erase clears the Flash and the EEPROM alike,
// and the EEPROM cells are written one by one without it: so the Flash is erased unless
// --no-erase says otherwise, the EEPROM only when --erase asks.
bool EraseBeforeWrite(const CliOptions& options);

// The --help text.
std::string CliUsage();
