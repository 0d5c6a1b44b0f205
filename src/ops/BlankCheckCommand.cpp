/*
 * Checks a chip for blankness by reading the whole shown memory into a private buffer and scanning
 * it for bytes other than 0xFF. The steps depend on each other: identification may change the
 * current chip, the device is then told the chip type, and only after that does the bulk read
 * start. Each step that fails ends the command with its own outcome, so the scan sees only a
 * complete read.
 */
#include "ops/BlankCheckCommand.h"

#include "chip/BlankScan.h"
#include "chip/ChipTable.h"
#include "chip/MemoryImage.h"
#include "chip/MemoryText.h"
#include "i18n/Format.h"
#include "link/LinkTexts.h"
#include "link/PortLink.h"
#include "link/Protocol.h"
#include "link/ReadChipMemory.h"
#include "ops/AutoIdentify.h"
#include "ops/CommandHost.h"
#include "ops/OpsTexts.h"
#include "ops/Tell.h"
#include "ops/TransferStopped.h"

#include <algorithm>
#include <span>
#include <vector>

using Kind = CommandOutcome::Kind;

CommandOutcome BlankCheckCommand(CommandHost& host) {
    ProgramState& state = host.state();
    Prompts& prompts = host.prompts();
    const MemoryKind kind = host.shownMemory();
    const std::string caption = OpsTexts::BlankCheckCaption;
    // Done once, before the first exchange: the transactions below keep pending input, so a stale
    // byte would be taken for an answer.
    host.link().discardInput();
    SerialPort* port = host.link().port();

    if (host.autoIdentify()) {
        static constexpr AutoIdRule rule{ManufacturerAndDeviceRead, LinkTexts::CaptionReadSignature,
                                         OpsTexts::ReadSignatureCaption, true};
        IdBuffer id{};
        switch (AutoIdentify(host, rule, id)) {
        case AutoIdResult::NoAnswer:
            return CommandOutcome::Of(Kind::NoAnswer);
        case AutoIdResult::Declined:
            return CommandOutcome::Of(Kind::Declined);
        case AutoIdResult::Identified:
        // GoOn continues with the chip already set, although its signature could not be read.
        case AutoIdResult::GoOn:
            break;
        }
    }

    // An AT89C has no EEPROM: say so before anything goes to the device.
    const int chip = state.CurrentChip;
    // Tested after the identification, which may have selected another chip. The range check must
    // come before MemorySize uses the index.
    if (kind == mkEeprom && chip >= 0 && chip < ChipCount && MemorySize(chip, mkEeprom) == 0) {
        Tell(prompts, caption, Format(LinkTexts::NoEeprom, ChipName(chip)), MessageIcon::Warning);
        return CommandOutcome::Of(Kind::NotApplicable);
    }

    const LinkStatus typeSet = SetChipType(port, host.selectedChip());
    if (typeSet.noAnswer()) {
        ShowNoAnswer(prompts, LinkTexts::CaptionSetChipType);
        return CommandOutcome::Of(Kind::NoAnswer);
    }
    // Silence was handled above, so what remains is a wrong answer or a refusing port.
    if (!typeSet) {
        Tell(prompts, caption, OpsTexts::ReadChipError, MessageIcon::Warning);
        return CommandOutcome::Of(Kind::DeviceError);
    }

    // Sized for the largest image, because ReadChipMemory refuses a buffer smaller than the chip's
    // memory.
    std::vector<uint8_t> chipBytes(static_cast<size_t>(ImageSize), 0xFF);
    const ReadResult result =
        ReadChipMemory(port, state, chipBytes, kind, host.progress(Transfer::Read));
    switch (result.outcome) {
    case ReadResult::Done:
        break;
    case ReadResult::NotStarted:
        Tell(prompts, caption, result.message, MessageIcon::Warning);
        return CommandOutcome::Of(Kind::NotApplicable);
    case ReadResult::Cancelled:
        TellTransferStopped(prompts, caption, StoppedTransfer::Read, result.address);
        return CommandOutcome::Of(Kind::Stopped, result.address);
    case ReadResult::NoAnswer:
        ShowNoAnswer(prompts, caption);
        return CommandOutcome::Of(Kind::NoAnswer);
    case ReadResult::Failed:
        Tell(prompts, caption, OpsTexts::ReadChipError, MessageIcon::Warning);
        // The address is the start of the block that failed, or 0 if the start command did.
        return CommandOutcome::Of(Kind::DeviceError, result.address);
    }

    // A read that ran to its end gives the memory's size.
    const int size = std::clamp(result.address, 0, ImageSize);
    // Only the bytes read are scanned: with a 2048-byte memory that is 0 to 2047, and the 0xFF
    // filler above them has no say in the result.
    const NonBlank found =
        FindNonBlank(std::span<const uint8_t>(chipBytes).first(static_cast<size_t>(size)));
    if (found.blank()) {
        Tell(prompts, caption, OpsTexts::BlankText(kind, size), MessageIcon::Information);
        return CommandOutcome::Ok(size);
    }
    Tell(prompts, caption, OpsTexts::NotBlankText(kind, found.count, found.firstAddress),
         MessageIcon::Warning);
    // If only addresses 16 and 40 hold something other than 0xFF, this reports 2 mismatches, the
    // first at 16.
    return CommandOutcome::Differing(found.count, found.firstAddress);
}
