#include "ChipCommands.h"

#include "AutoIdentify.h"
#include "ChipTable.h"
#include "CommandHost.h"
#include "LinkTexts.h"
#include "LockFuseCommands.h"
#include "OpsTexts.h"
#include "PortLink.h"
#include "Protocol.h"
#include "ReadChipMemory.h"
#include "Tell.h"
#include "TransferStopped.h"
#include "VoltageRules.h"
#include "WriteChipMemory.h"

#include <algorithm>
#include <vector>

namespace {

void setMarks(MemoryImage& image, int count) {
    std::fill_n(image.marks().begin(), std::clamp(count, 0, ImageSize), uint8_t{1});
}

// How a read ended, for compare: only a read that got as far as the transfer (or was refused
// by the user) leaves the image in a state worth comparing; a read the user stopped holds
// the chip's bytes only up to where it stopped.
enum class ReadEnd { Ran, Stopped, Cancelled };

ReadEnd readChip(CommandHost& host) {
    ProgramState& state = host.state();
    Prompts& prompts = host.prompts();
    SerialPort* port = host.link().port();
    bool abort = false;
    state.NoResponse = false;

    if (host.autoIdentify()) {
        static constexpr AutoIdRule rule{ManufacturerAndDeviceRead, LinkTexts::CaptionReadSignature,
                                         OpsTexts::ReadSignatureCaption, true};
        IdBuffer id{};
        const AutoIdResult identified = AutoIdentify(host, rule, id);
        if (identified == AutoIdResult::NoAnswer || identified == AutoIdResult::Declined)
            return ReadEnd::Ran;
    }

    // An AT89C has no EEPROM: say so before anything goes to the device.
    const bool eeprom = host.shownMemory() == mkEeprom;
    const int chip = state.CurrentChip;
    if (eeprom && chip >= 0 && chip < ChipCount && MemorySize(chip, mkEeprom) == 0) {
        Tell(prompts, OpsTexts::ReadEepromCaption,
             LinkTexts::NoMemoryPrefix + ChipName(state.CurrentChip) + LinkTexts::NoEepromSuffix,
             MessageIcon::Warning);
        return ReadEnd::Stopped;
    }

    if (!SetChipType(port, state, host.selectedChip()))
        abort = true;
    if (state.NoResponse) {
        ShowNoAnswer(prompts, LinkTexts::CaptionSetChipType);
        return ReadEnd::Ran;
    }

    MemoryImage* flash = host.image(mkFlash);
    MemoryImage* eepromImage = host.image(mkEeprom);
    if (!flash || !eepromImage)
        return ReadEnd::Stopped;
    if (!abort) {
        MemoryImage& image = eeprom ? *eepromImage : *flash;
        const MemoryKind kind = eeprom ? mkEeprom : mkFlash;
        const ReadResult result =
            ReadChipMemory(port, state, image.bytes(), kind, host.progress(Transfer::Read));
        if (result.outcome == ReadResult::NotStarted) {
            // The engine found nothing to read and sent nothing; nothing after this may
            // pretend a read took place.
            Tell(prompts,
                 eeprom ? OpsTexts::ReadEepromCaption
                        : OpsTexts::ReadChipCaptionPrefix + ChipName(state.CurrentChip),
                 result.message, MessageIcon::Warning);
            return ReadEnd::Stopped;
        }
        if (result.outcome == ReadResult::Cancelled) {
            TellTransferStopped(prompts,
                                eeprom
                                    ? OpsTexts::ReadEepromCaption
                                    : OpsTexts::ReadChipCaptionPrefix + ChipName(state.CurrentChip),
                                StoppedTransfer::Read, result.address);
            image.showChanged();
            return ReadEnd::Cancelled;
        }
        if (eeprom) {
            if (result.ok()) {
                setMarks(*eepromImage, eepromImage->sizeLimit());
                eepromImage->showChanged();
            } else {
                Tell(prompts, OpsTexts::ReadEepromCaption,
                     OpsTexts::ReadEepromError + std::to_string(state.FailAddress),
                     MessageIcon::Warning);
            }
        } else if (!result.ok()) {
            abort = true;
        }
    }

    if (abort) {
        Tell(prompts, OpsTexts::ReadChipCaptionPrefix + ChipName(state.CurrentChip),
             OpsTexts::ReadChipError, MessageIcon::Warning);
        return ReadEnd::Ran;
    }

    // Whatever was read, the Flash image no longer stands for a file.
    setMarks(*flash, ImageSize);
    flash->showChanged();
    state.FlashFileName.clear();
    host.setCaptionFile({});
    return ReadEnd::Ran;
}

// A read whose result stays in the image, as the read command and the read after an erase.
void readIntoImage(CommandHost& host) {
    if (readChip(host) == ReadEnd::Cancelled && host.shownMemory() == mkFlash) {
        // Part of the image is the chip's now: it no longer stands for the file.
        host.state().FlashFileName.clear();
        host.setCaptionFile({});
    }
}

} // namespace

void ReadCommand(CommandHost& host) {
    readIntoImage(host);
}

void CompareCommand(CommandHost& host) {
    const MemoryKind shown = host.shownMemory();
    MemoryImage* image = host.image(shown);
    if (!image || !host.image(mkFlash) || !host.image(mkEeprom))
        return;
    // The whole image is kept: the identification inside the read may give the EEPROM a
    // larger size, and every byte compared must have been kept.
    const std::vector<uint8_t> mine(image->bytes().begin(), image->bytes().end());

    const ReadEnd end = readChip(host);
    if (end == ReadEnd::Stopped)
        return;

    const int count = shown == mkEeprom ? std::clamp(image->sizeLimit(), 0, ImageSize) : ImageSize;
    if (end == ReadEnd::Cancelled) {
        // Half a comparison shows nothing worth marking: the user's data goes back as it was.
        std::copy_n(mine.begin(), count, image->bytes().begin());
        image->showChanged();
        return;
    }

    // Only what actually arrived can differ; the user's data goes back on screen.
    std::span<uint8_t> bytes = image->bytes();
    std::span<uint8_t> marks = image->marks();
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<size_t>(i);
        if (mine[at] != bytes[at])
            marks[at] = 0;
        bytes[at] = mine[at];
    }
    image->showChanged();
}

void IdentifyCommand(CommandHost& host) {
    ProgramState& state = host.state();
    Prompts& prompts = host.prompts();
    IdBuffer id{};
    if (!ReadSignature(host.link().port(), state, id)) {
        if (state.NoResponse)
            ShowNoAnswer(prompts, LinkTexts::CaptionReadSignature);
        else
            Tell(prompts, OpsTexts::ReadSignatureCaption, OpsTexts::ReadSignatureError,
                 MessageIcon::Warning);
        return;
    }
    if (CurrentIsAt90s(state) && (id[2] == 0x90 || id[2] == 0x91))
        ReadBitsCommand(host);
    host.chipIdentified(id, true);
}

void ProgramCommand(CommandHost& host) {
    ProgramState& state = host.state();
    Prompts& prompts = host.prompts();
    SerialPort* port = host.link().port();
    state.NoResponse = false;

    if (host.autoIdentify()) {
        static constexpr AutoIdRule rule{SignatureRead, LinkTexts::CaptionProgramChip,
                                         OpsTexts::MessageCaption, true};
        IdBuffer id{};
        const AutoIdResult identified = AutoIdentify(host, rule, id);
        if (identified == AutoIdResult::NoAnswer || identified == AutoIdResult::Declined)
            return;
    }

    if (!SetChipType(port, state, host.selectedChip())) {
        if (state.NoResponse)
            ShowNoAnswer(prompts, LinkTexts::CaptionProgramChip);
        else
            Tell(prompts, OpsTexts::ProgramChipCaption, OpsTexts::SetChipTypeError,
                 MessageIcon::Warning);
        return;
    }

    // Programming can only clear bits: going on over a chip that was not erased would
    // leave a mix of old and new data with nothing to tell the user.
    if (state.EraseBeforeWrite && !EraseChip(port, state)) {
        Tell(prompts, OpsTexts::MessageCaption, OpsTexts::EraseError, MessageIcon::Warning);
        return;
    }

    MemoryImage* flash = host.image(mkFlash);
    MemoryImage* eeprom = host.image(mkEeprom);
    if (!flash || !eeprom)
        return;
    const bool both = host.programBoth();
    const bool eepromShown = host.shownMemory() == mkEeprom;
    TransferProgress& progress = host.progress(Transfer::Program);

    if (eepromShown || both) {
        const WriteResult result =
            WriteChipMemory(port, state, eeprom->bytes(), mkEeprom, progress);
        if (result.outcome == WriteResult::Cancelled)
            return TellTransferStopped(prompts, OpsTexts::ProgramEepromCaption,
                                       StoppedTransfer::Program, result.address);
        if (!result)
            Tell(prompts, OpsTexts::ProgramEepromCaption,
                 OpsTexts::ProgramEepromError + std::to_string(state.FailAddress),
                 MessageIcon::Warning);
    }
    if (!eepromShown || both) {
        const WriteResult result = WriteChipMemory(port, state, flash->bytes(), mkFlash, progress);
        if (result.outcome == WriteResult::Cancelled)
            return TellTransferStopped(prompts, OpsTexts::ProgramFlashCaption,
                                       StoppedTransfer::Program, result.address);
        if (!result)
            Tell(prompts, OpsTexts::ProgramFlashCaption,
                 OpsTexts::ProgramFlashError + std::to_string(state.FailAddress),
                 MessageIcon::Warning);
    }
}

void EraseCommand(CommandHost& host) {
    ProgramState& state = host.state();
    Prompts& prompts = host.prompts();
    SerialPort* port = host.link().port();
    if (!AskYes(prompts, OpsTexts::EraseConfirmCaption, OpsTexts::EraseConfirm,
                MessageIcon::Information))
        return;

    // Silence is not told apart here: it reads as an unreadable signature.
    static constexpr AutoIdRule rule{AdapterOrManufacturerRead, nullptr, OpsTexts::MessageCaption,
                                     false};
    IdBuffer id{};
    switch (AutoIdentify(host, rule, id)) {
    case AutoIdResult::Identified:
        // The chip's own variant byte says which voltage it takes; the chip list stays as is.
        state.ProgVoltage = VoltageForVariant(id[3]);
        break;
    case AutoIdResult::GoOn:
        break;
    case AutoIdResult::Declined:
    case AutoIdResult::NoAnswer:
        return;
    }

    if (!SetChipType(port, state, host.selectedChip()) || !EraseChip(port, state))
        Tell(prompts, OpsTexts::MessageCaption, OpsTexts::EraseError, MessageIcon::Warning);

    if (state.ReadAfterErase)
        readIntoImage(host);
}
