#pragma once

#include "chip/ChipTable.h"
#include "chip/MemoryImage.h"
#include "chip/MemoryKind.h"
#include "chip/ProgramState.h"
#include "ops/CommandOutcome.h"
#include "ops/LockFuseBits.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

class FileDialogs;
class PortLink;
class Prompts;
class TransferProgress;

// The two kinds of bulk transfer, each with its own progress window.
enum class Transfer { Read, Program };

// What a command needs from whoever runs it: the main window, the command line, a test. The
// commands hold no state of their own beyond one run; everything that lasts is here.
class CommandHost {
public:
    virtual ~CommandHost() = default;

    virtual ProgramState& state() = 0;
    virtual Prompts& prompts() = 0;
    virtual PortLink& link() = 0;

    // The Flash or the EEPROM image; the host owns both for as long as it lives.
    virtual MemoryImage& image(MemoryKind memory) = 0;
    // The memory the user is looking at: the EEPROM tab is mkEeprom, anything else mkFlash.
    virtual MemoryKind shownMemory() const = 0;

    // Puts bytes into an image for the user, as an edit would (a serial number before
    // programming): the window makes it a step the user can undo. False, and nothing written,
    // when they would reach past the chip's memory.
    virtual bool writeImage(MemoryKind memory, int address, std::span<const uint8_t> bytes) {
        MemoryImage& target = image(memory);
        if (address < 0 ||
            static_cast<int64_t>(address) + static_cast<int64_t>(bytes.size()) > target.sizeLimit())
            return false;
        std::ranges::copy(bytes, target.bytes().begin() + address);
        target.showChanged();
        return true;
    }

    // Identify the chip before reading, programming or reading its bits.
    virtual bool autoIdentify() const = 0;
    // Program the EEPROM and the Flash in one run (ticked, and the chip has EEPROM).
    virtual bool programBoth() const = 0;
    // The row of the chip list: the chip type the device is told.
    virtual int selectedChip() const = 0;

    // The lock and fuse bits the user chose to program. Setting them changes what is shown,
    // not LockMask or FuseByte: the command keeps those.
    virtual LockFuseBits lockFuseBits() const = 0;
    virtual void setLockFuseBits(const LockFuseBits& bits) = 0;

    // An identification read these signature bytes: select the chip and voltage they name as
    // the identification rules say, and show the report when `showReport` is set. False when
    // the host will not go on with what the bytes name (the command line refuses a chip it
    // does not know); the command then ends as if the user had declined.
    virtual bool chipIdentified(const IdBuffer& id, bool showReport) = 0;
    // Why the host declined the last command it declined, where it was the host's rule rather
    // than the user's answer (the command line's refusals); none for a window.
    virtual std::optional<DeclineReason> declineReason() const { return std::nullopt; }
    // ProgVoltage changed without a chip being selected (after an erase): the voltage list,
    // where the host has one, shows it.
    virtual void voltageChanged() {}

    // The caption names this Flash file; empty for none.
    virtual void setCaptionFile(const std::string& fileName) = 0;

    // Where a transfer of this kind shows its progress; lives as long as the host.
    virtual TransferProgress& progress(Transfer kind) = 0;

    // The open and save dialogs, which remember their filter and file from one use to the next.
    virtual FileDialogs& fileDialogs() = 0;
    // RecentFiles changed: show the new list.
    virtual void recentFilesChanged() = 0;

    // Read back and compare each memory just programmed ("Запись с проверкой").
    virtual bool verifyAfterProgram() const = 0;
    // A short outcome that needs no answer: the window's status bar, a line of the command line.
    virtual void showStatus(const std::string& text) = 0;
};
