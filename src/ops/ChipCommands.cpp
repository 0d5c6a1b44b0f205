#include "ops/ChipCommands.h"

#include "chip/ChipTable.h"
#include "chip/MemoryText.h"
#include "chip/VoltageRules.h"
#include "link/LinkTexts.h"
#include "link/PortLink.h"
#include "link/Protocol.h"
#include "link/ReadChipMemory.h"
#include "link/WriteChipMemory.h"
#include "ops/AutoIdentify.h"
#include "ops/CommandHost.h"
#include "ops/CommandOutcome.h"
#include "ops/IdReport.h"
#include "ops/ImageSizeCheck.h"
#include "ops/LinkOutcome.h"
#include "ops/LockFuseCommands.h"
#include "ops/OpsTexts.h"
#include "ops/Tell.h"
#include "ops/TransferStopped.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void setMarks(MemoryImage& image, int count) {
    std::fill_n(image.marks().begin(), std::clamp(count, 0, ImageSize), uint8_t{1});
}

using Kind = CommandOutcome::Kind;

// How a read ended, for compare: only a read that got as far as the transfer (or was refused
// by the user) leaves the image in a state worth comparing; a read the user stopped holds
// the chip's bytes only up to where it stopped.
enum class ReadEnd { Ran, Stopped, Cancelled };

struct ChipRead {
    ReadEnd end = ReadEnd::Ran;
    CommandOutcome outcome;
    bool transferred = false; // the chip's bytes went into the image, all or some
};

CommandOutcome identifyEnd(AutoIdResult identified) {
    return CommandOutcome::Of(identified == AutoIdResult::NoAnswer ? Kind::NoAnswer
                                                                   : Kind::Declined);
}

// A bulk transfer that did not end well; Done otherwise.
CommandOutcome readFailure(const ReadResult& result) {
    switch (result.outcome) {
    case ReadResult::Done:
        return CommandOutcome::Ok(result.address);
    case ReadResult::NoAnswer:
        return CommandOutcome::Of(Kind::NoAnswer);
    case ReadResult::Cancelled:
        return CommandOutcome::Of(Kind::Stopped, result.address);
    case ReadResult::NotStarted:
    case ReadResult::Failed:
        break;
    }
    return CommandOutcome::Of(Kind::DeviceError, result.address);
}

CommandOutcome writeFailure(const WriteResult& result) {
    switch (result.outcome) {
    case WriteResult::Done:
        return CommandOutcome::Ok(result.address);
    case WriteResult::NoAnswer:
        return CommandOutcome::Of(Kind::NoAnswer);
    case WriteResult::Cancelled:
        return CommandOutcome::Of(Kind::Stopped, result.address);
    case WriteResult::StartFailed:
    case WriteResult::Failed:
        break;
    }
    return CommandOutcome::Of(Kind::DeviceError, result.address);
}

ChipRead readChip(CommandHost& host) {
    ProgramState& state = host.state();
    Prompts& prompts = host.prompts();
    SerialPort* port = host.link().port();
    bool abort = false;

    if (host.autoIdentify()) {
        static constexpr AutoIdRule rule{ManufacturerAndDeviceRead, LinkTexts::CaptionReadSignature,
                                         OpsTexts::ReadSignatureCaption, true};
        IdBuffer id{};
        const AutoIdResult identified = AutoIdentify(host, rule, id);
        if (identified == AutoIdResult::NoAnswer || identified == AutoIdResult::Declined)
            return {ReadEnd::Ran, identifyEnd(identified)};
    }

    // An AT89C has no EEPROM: say so before anything goes to the device.
    const bool eeprom = host.shownMemory() == mkEeprom;
    const int chip = state.CurrentChip;
    if (eeprom && chip >= 0 && chip < ChipCount && MemorySize(chip, mkEeprom) == 0) {
        Tell(prompts, OpsTexts::ReadEepromCaption,
             LinkTexts::NoMemoryPrefix + ChipName(state.CurrentChip) + LinkTexts::NoEepromSuffix,
             MessageIcon::Warning);
        return {ReadEnd::Stopped, CommandOutcome::Of(Kind::NotApplicable)};
    }

    const LinkStatus typeSet = SetChipType(port, host.selectedChip());
    if (typeSet.noAnswer()) {
        ShowNoAnswer(prompts, LinkTexts::CaptionSetChipType);
        return {ReadEnd::Ran, CommandOutcome::Of(Kind::NoAnswer)};
    }
    CommandOutcome outcome;
    if (!typeSet) {
        abort = true;
        outcome = CommandOutcome::Of(Kind::DeviceError);
    }

    MemoryImage& flash = host.image(mkFlash);
    MemoryImage& eepromImage = host.image(mkEeprom);
    bool transferred = false;
    if (!abort) {
        MemoryImage& image = eeprom ? eepromImage : flash;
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
            return {ReadEnd::Stopped, CommandOutcome::Of(Kind::NotApplicable)};
        }
        transferred = true;
        if (result.outcome == ReadResult::Cancelled) {
            TellTransferStopped(prompts,
                                eeprom
                                    ? OpsTexts::ReadEepromCaption
                                    : OpsTexts::ReadChipCaptionPrefix + ChipName(state.CurrentChip),
                                StoppedTransfer::Read, result.address);
            image.showChanged();
            return {ReadEnd::Cancelled, readFailure(result), true};
        }
        outcome = readFailure(result);
        if (eeprom) {
            if (result.ok()) {
                setMarks(eepromImage, eepromImage.sizeLimit());
                eepromImage.showChanged();
            } else {
                Tell(prompts, OpsTexts::ReadEepromCaption,
                     OpsTexts::ReadEepromError + std::to_string(result.address),
                     MessageIcon::Warning);
            }
        } else if (!result.ok()) {
            abort = true;
        }
    }

    if (abort) {
        Tell(prompts, OpsTexts::ReadChipCaptionPrefix + ChipName(state.CurrentChip),
             OpsTexts::ReadChipError, MessageIcon::Warning);
        return {ReadEnd::Ran, outcome, transferred};
    }

    // Whatever was read, the Flash image no longer stands for a file.
    setMarks(flash, ImageSize);
    flash.showChanged();
    state.FlashFileName.clear();
    host.setCaptionFile({});
    return {ReadEnd::Ran, outcome, transferred};
}

// Reads back the first `count` bytes just programmed from `image` and marks those the chip
// does not hold; the image keeps the user's bytes. Tells the outcome: a status line when all
// agree, a warning naming the count and the first differing address otherwise. A run of no
// bytes (the EEPROM run of a chip that has none) leaves nothing to compare: nothing is read
// and nothing said.
CommandOutcome verifyProgrammed(CommandHost& host, MemoryImage& image, MemoryKind kind, int count) {
    if (count <= 0)
        return CommandOutcome::Ok();
    ProgramState& state = host.state();
    const std::string caption = OpsTexts::VerifyCaptionPrefix + std::string(MemoryName(kind));
    std::vector<uint8_t> chip(static_cast<size_t>(ImageSize), 0xFF);
    const ReadResult result =
        ReadChipMemory(host.link().port(), state, chip, kind, host.progress(Transfer::Read));
    if (result.outcome == ReadResult::Cancelled) {
        host.showStatus(OpsTexts::VerifyStopped + std::string(MemoryName(kind)));
        return readFailure(result);
    }
    if (!result.ok()) {
        Tell(host.prompts(), caption, OpsTexts::VerifyReadError, MessageIcon::Warning);
        return readFailure(result);
    }
    const VerifyDifference difference = CompareProgrammed(image.bytes(), chip, count);
    std::span<uint8_t> marks = image.marks();
    std::fill(marks.begin(), marks.end(), uint8_t{1});
    // Nothing before the first difference can differ.
    for (int i = difference.count ? difference.firstAddress : count; i < count; ++i) {
        const auto at = static_cast<size_t>(i);
        if (image.bytes()[at] != chip[at])
            marks[at] = 0;
    }
    image.showChanged();
    if (difference.count == 0) {
        host.showStatus(OpsTexts::VerifyPassedPrefix + std::string(MemoryName(kind)) +
                        OpsTexts::VerifyPassedBytes + std::to_string(count));
        CommandOutcome passed = CommandOutcome::Ok(count);
        passed.verified = count;
        return passed;
    }
    Tell(host.prompts(), caption, VerifyFailureText(kind, difference), MessageIcon::Warning);
    return CommandOutcome::Differing(difference.count, difference.firstAddress);
}

// A read whose result stays in the image, as the read command and the read after an erase.
CommandOutcome readIntoImage(CommandHost& host) {
    const ChipRead read = readChip(host);
    // The image is the chip's now: edits made before it no longer apply.
    if (read.transferred)
        host.image(host.shownMemory()).showReplaced();
    if (read.end == ReadEnd::Cancelled && host.shownMemory() == mkFlash) {
        // Part of the image is the chip's now: it no longer stands for the file.
        host.state().FlashFileName.clear();
        host.setCaptionFile({});
    }
    return read.outcome;
}

} // namespace

VerifyDifference CompareProgrammed(std::span<const uint8_t> image, std::span<const uint8_t> chip,
                                   int count) {
    VerifyDifference difference;
    const auto end = std::min({static_cast<size_t>(std::max(count, 0)), image.size(), chip.size()});
    for (size_t at = 0; at < end; ++at) {
        if (image[at] == chip[at])
            continue;
        if (difference.count == 0)
            difference.firstAddress = static_cast<int>(at);
        ++difference.count;
    }
    return difference;
}

std::string VerifyFailureText(MemoryKind kind, const VerifyDifference& difference) {
    return OpsTexts::VerifyFailedPrefix + std::string(MemoryName(kind)) + " !\r\n" +
           OpsTexts::VerifyDiffering + std::to_string(difference.count) + "\r\n" +
           OpsTexts::VerifyFirstAddress + HexAddress(difference.firstAddress) + "h";
}

CommandOutcome ReadCommand(CommandHost& host) {
    host.link().discardInput();
    return readIntoImage(host);
}

CommandOutcome CompareCommand(CommandHost& host) {
    const MemoryKind shown = host.shownMemory();
    MemoryImage& image = host.image(shown);
    // The whole image is kept: the identification inside the read may give the EEPROM a
    // larger size, and every byte compared must have been kept.
    const std::vector<uint8_t> mine(image.bytes().begin(), image.bytes().end());

    host.link().discardInput();
    const ChipRead read = readChip(host);
    if (read.end == ReadEnd::Stopped)
        return read.outcome;

    const int count = shown == mkEeprom ? std::clamp(image.sizeLimit(), 0, ImageSize) : ImageSize;
    if (read.end == ReadEnd::Cancelled) {
        // Half a comparison shows nothing worth marking: the user's data goes back as it was.
        std::copy_n(mine.begin(), count, image.bytes().begin());
        image.showChanged();
        return read.outcome;
    }

    // Only what actually arrived can differ; the user's data goes back on screen.
    std::span<uint8_t> bytes = image.bytes();
    std::span<uint8_t> marks = image.marks();
    VerifyDifference difference;
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<size_t>(i);
        if (mine[at] != bytes[at]) {
            marks[at] = 0;
            if (difference.count++ == 0)
                difference.firstAddress = i;
        }
        bytes[at] = mine[at];
    }
    image.showChanged();
    if (!read.outcome.done())
        return read.outcome;
    if (difference.count > 0)
        return CommandOutcome::Differing(difference.count, difference.firstAddress);
    CommandOutcome same = read.outcome;
    same.verified = same.bytes;
    return same;
}

CommandOutcome IdentifyCommand(CommandHost& host) {
    ProgramState& state = host.state();
    Prompts& prompts = host.prompts();
    IdBuffer id{};
    host.link().discardInput();
    if (const LinkStatus read = ReadSignature(host.link().port(), id); !read) {
        if (read.noAnswer())
            ShowNoAnswer(prompts, LinkTexts::CaptionReadSignature);
        else
            Tell(prompts, OpsTexts::ReadSignatureCaption, OpsTexts::ReadSignatureError,
                 MessageIcon::Warning);
        return LinkFailure(read);
    }
    CommandOutcome outcome;
    if (CurrentIsAt90s(state) && (id[2] == 0x90 || id[2] == 0x91))
        outcome = ReadBits(host);
    if (!host.chipIdentified(id, true) && outcome.done())
        outcome = CommandOutcome::Of(Kind::Declined);
    return outcome;
}

CommandOutcome ProgramCommand(CommandHost& host) {
    ProgramState& state = host.state();
    Prompts& prompts = host.prompts();
    SerialPort* port = host.link().port();
    host.link().discardInput();

    if (host.autoIdentify()) {
        static constexpr AutoIdRule rule{SignatureRead, LinkTexts::CaptionProgramChip,
                                         OpsTexts::MessageCaption, true};
        IdBuffer id{};
        const AutoIdResult identified = AutoIdentify(host, rule, id);
        if (identified == AutoIdResult::NoAnswer || identified == AutoIdResult::Declined)
            return identifyEnd(identified);
    }
    if (!ProgramImageFitsOrGoOn(host))
        return CommandOutcome::Of(Kind::Declined);

    if (const LinkStatus typeSet = SetChipType(port, host.selectedChip()); !typeSet) {
        if (typeSet.noAnswer())
            ShowNoAnswer(prompts, LinkTexts::CaptionProgramChip);
        else
            Tell(prompts, OpsTexts::ProgramChipCaption, OpsTexts::SetChipTypeError,
                 MessageIcon::Warning);
        return LinkFailure(typeSet);
    }

    // Programming can only clear bits: going on over a chip that was not erased would
    // leave a mix of old and new data with nothing to tell the user.
    if (state.EraseBeforeWrite) {
        if (const LinkStatus erased = EraseChip(port, state.ProgVoltage); !erased) {
            Tell(prompts, OpsTexts::MessageCaption, OpsTexts::EraseError, MessageIcon::Warning);
            return LinkFailure(erased);
        }
    }

    MemoryImage& flash = host.image(mkFlash);
    MemoryImage& eeprom = host.image(mkEeprom);
    // The first memory that did not end well decides; a run that did sums what it did.
    CommandOutcome outcome;
    const auto add = [&outcome](const CommandOutcome& part) {
        if (!outcome.done())
            return;
        if (!part.done()) {
            outcome = part;
            return;
        }
        outcome.bytes += part.bytes;
        outcome.verified += part.verified;
    };
    const bool both = host.programBoth();
    const bool eepromShown = host.shownMemory() == mkEeprom;
    TransferProgress& progress = host.progress(Transfer::Program);

    if (eepromShown || both) {
        const WriteResult written =
            WriteChipMemory(port, state, eeprom.bytes(), mkEeprom, progress);
        if (written.outcome == WriteResult::Cancelled) {
            TellTransferStopped(prompts, OpsTexts::ProgramEepromCaption, StoppedTransfer::Program,
                                written.address);
            return writeFailure(written);
        }
        add(writeFailure(written));
        if (!written)
            Tell(prompts, OpsTexts::ProgramEepromCaption,
                 OpsTexts::ProgramEepromError + std::to_string(written.address),
                 MessageIcon::Warning);
        else if (host.verifyAfterProgram())
            add(verifyProgrammed(host, eeprom, mkEeprom, written.address));
        // A run that broke off inside its bytes leaves the device somewhere in that run,
        // its answers possibly still on the way: the Flash run's bytes could be taken for
        // EEPROM data or a voltage. Stop here.
        if (written.outcome == WriteResult::Failed)
            return outcome;
    }
    if (!eepromShown || both) {
        const WriteResult written = WriteChipMemory(port, state, flash.bytes(), mkFlash, progress);
        if (written.outcome == WriteResult::Cancelled) {
            TellTransferStopped(prompts, OpsTexts::ProgramFlashCaption, StoppedTransfer::Program,
                                written.address);
            return outcome.done() ? writeFailure(written) : outcome;
        }
        add(writeFailure(written));
        if (!written)
            Tell(prompts, OpsTexts::ProgramFlashCaption,
                 OpsTexts::ProgramFlashError + std::to_string(written.address),
                 MessageIcon::Warning);
        else if (host.verifyAfterProgram())
            add(verifyProgrammed(host, flash, mkFlash, written.address));
    }
    return outcome;
}

CommandOutcome EraseCommand(CommandHost& host) {
    ProgramState& state = host.state();
    Prompts& prompts = host.prompts();
    SerialPort* port = host.link().port();
    if (!AskYes(prompts, Question::EraseChip, OpsTexts::EraseConfirmCaption, OpsTexts::EraseConfirm,
                MessageIcon::Information))
        return CommandOutcome::Of(Kind::Declined);
    // After the question, which may have taken the user a while: what came late by then is
    // dropped now.
    host.link().discardInput();

    // Silence is not told apart here: it reads as an unreadable signature.
    static constexpr AutoIdRule rule{AdapterOrManufacturerRead, nullptr, OpsTexts::MessageCaption,
                                     false};
    IdBuffer id{};
    bool identified = false;
    switch (AutoIdentify(host, rule, id)) {
    case AutoIdResult::Identified:
        identified = true;
        break;
    case AutoIdResult::GoOn:
        break;
    case AutoIdResult::Declined:
    case AutoIdResult::NoAnswer:
        return CommandOutcome::Of(Kind::Declined);
    }

    // The erase itself runs at the voltage of the chip's own variant byte; the chip list
    // stays as is.
    const uint8_t before = state.ProgVoltage;
    if (identified)
        state.ProgVoltage = VoltageForVariant(id[3]);
    LinkStatus erased = SetChipType(port, host.selectedChip());
    if (erased)
        erased = EraseChip(port, state.ProgVoltage);
    if (!erased)
        Tell(prompts, OpsTexts::MessageCaption, OpsTexts::EraseError, MessageIcon::Warning);
    // Afterwards the voltage is the one the chip takes, and the voltage list shows it: the
    // erase's variant voltage would program a 12 V-only chip with variant 00 at 5 V.
    if (identified) {
        state.ProgVoltage = VoltageAfterErase(id, before);
        host.voltageChanged();
    }

    // The read after an erase goes on after a failed one, and tells its own outcome; the
    // failed erase is what the command ended with.
    CommandOutcome outcome = state.ReadAfterErase ? readIntoImage(host) : CommandOutcome::Ok();
    if (!erased)
        return LinkFailure(erased);
    if (identified)
        outcome.chip = MakeIdReport(id, true, before).selectRow;
    return outcome;
}

CommandOutcome CheckChipInSocket(CommandHost& host) {
    static constexpr AutoIdRule rule{SignatureRead, LinkTexts::CaptionReadSignature,
                                     OpsTexts::MessageCaption, true};
    host.link().discardInput();
    IdBuffer id{};
    const AutoIdResult identified = AutoIdentify(host, rule, id);
    if (identified == AutoIdResult::Identified || identified == AutoIdResult::GoOn)
        return CommandOutcome::Ok();
    return identifyEnd(identified);
}
