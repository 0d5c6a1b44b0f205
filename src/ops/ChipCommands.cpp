#include "ChipCommands.h"

#include "AutoIdentify.h"
#include "ChipTable.h"
#include "CommandHost.h"
#include "ImageSizeCheck.h"
#include "LinkTexts.h"
#include "LockFuseCommands.h"
#include "MemoryText.h"
#include "OpsTexts.h"
#include "PortLink.h"
#include "Protocol.h"
#include "ReadChipMemory.h"
#include "Tell.h"
#include "TransferStopped.h"
#include "VoltageRules.h"
#include "WriteChipMemory.h"

#include <algorithm>
#include <cstdio>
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

    const LinkStatus typeSet = SetChipType(port, host.selectedChip());
    if (typeSet.noAnswer()) {
        ShowNoAnswer(prompts, LinkTexts::CaptionSetChipType);
        return ReadEnd::Ran;
    }
    if (!typeSet)
        abort = true;

    MemoryImage& flash = host.image(mkFlash);
    MemoryImage& eepromImage = host.image(mkEeprom);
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
        return ReadEnd::Ran;
    }

    // Whatever was read, the Flash image no longer stands for a file.
    setMarks(flash, ImageSize);
    flash.showChanged();
    state.FlashFileName.clear();
    host.setCaptionFile({});
    return ReadEnd::Ran;
}

// Reads back the first `count` bytes just programmed from `image` and marks those the chip
// does not hold; the image keeps the user's bytes. Tells the outcome: a status line when all
// agree, a warning naming the count and the first differing address otherwise. A run of no
// bytes (the EEPROM run of a chip that has none) leaves nothing to compare: nothing is read
// and nothing said.
void verifyProgrammed(CommandHost& host, MemoryImage& image, MemoryKind kind, int count) {
    if (count <= 0)
        return;
    ProgramState& state = host.state();
    const std::string caption = OpsTexts::VerifyCaptionPrefix + std::string(MemoryName(kind));
    std::vector<uint8_t> chip(static_cast<size_t>(ImageSize), 0xFF);
    const ReadResult result =
        ReadChipMemory(host.link().port(), state, chip, kind, host.progress(Transfer::Read));
    if (result.outcome == ReadResult::Cancelled) {
        host.showStatus(OpsTexts::VerifyStopped + std::string(MemoryName(kind)));
        return;
    }
    if (!result.ok()) {
        Tell(host.prompts(), caption, OpsTexts::VerifyReadError, MessageIcon::Warning);
        return;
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
        return;
    }
    Tell(host.prompts(), caption, VerifyFailureText(kind, difference), MessageIcon::Warning);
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

void ReadCommand(CommandHost& host) {
    host.link().discardInput();
    readIntoImage(host);
}

void CompareCommand(CommandHost& host) {
    const MemoryKind shown = host.shownMemory();
    MemoryImage& image = host.image(shown);
    // The whole image is kept: the identification inside the read may give the EEPROM a
    // larger size, and every byte compared must have been kept.
    const std::vector<uint8_t> mine(image.bytes().begin(), image.bytes().end());

    host.link().discardInput();
    const ReadEnd end = readChip(host);
    if (end == ReadEnd::Stopped)
        return;

    const int count = shown == mkEeprom ? std::clamp(image.sizeLimit(), 0, ImageSize) : ImageSize;
    if (end == ReadEnd::Cancelled) {
        // Half a comparison shows nothing worth marking: the user's data goes back as it was.
        std::copy_n(mine.begin(), count, image.bytes().begin());
        image.showChanged();
        return;
    }

    // Only what actually arrived can differ; the user's data goes back on screen.
    std::span<uint8_t> bytes = image.bytes();
    std::span<uint8_t> marks = image.marks();
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<size_t>(i);
        if (mine[at] != bytes[at])
            marks[at] = 0;
        bytes[at] = mine[at];
    }
    image.showChanged();
}

void IdentifyCommand(CommandHost& host) {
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
        return;
    }
    if (CurrentIsAt90s(state) && (id[2] == 0x90 || id[2] == 0x91))
        ReadBits(host);
    host.chipIdentified(id, true);
}

void ProgramCommand(CommandHost& host) {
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
            return;
    }
    if (!ProgramImageFitsOrGoOn(host))
        return;

    if (const LinkStatus typeSet = SetChipType(port, host.selectedChip()); !typeSet) {
        if (typeSet.noAnswer())
            ShowNoAnswer(prompts, LinkTexts::CaptionProgramChip);
        else
            Tell(prompts, OpsTexts::ProgramChipCaption, OpsTexts::SetChipTypeError,
                 MessageIcon::Warning);
        return;
    }

    // Programming can only clear bits: going on over a chip that was not erased would
    // leave a mix of old and new data with nothing to tell the user.
    if (state.EraseBeforeWrite && !EraseChip(port, state.ProgVoltage)) {
        Tell(prompts, OpsTexts::MessageCaption, OpsTexts::EraseError, MessageIcon::Warning);
        return;
    }

    MemoryImage& flash = host.image(mkFlash);
    MemoryImage& eeprom = host.image(mkEeprom);
    const bool both = host.programBoth();
    const bool eepromShown = host.shownMemory() == mkEeprom;
    TransferProgress& progress = host.progress(Transfer::Program);

    if (eepromShown || both) {
        const WriteResult written =
            WriteChipMemory(port, state, eeprom.bytes(), mkEeprom, progress);
        if (written.outcome == WriteResult::Cancelled)
            return TellTransferStopped(prompts, OpsTexts::ProgramEepromCaption,
                                       StoppedTransfer::Program, written.address);
        if (!written)
            Tell(prompts, OpsTexts::ProgramEepromCaption,
                 OpsTexts::ProgramEepromError + std::to_string(written.address),
                 MessageIcon::Warning);
        else if (host.verifyAfterProgram())
            verifyProgrammed(host, eeprom, mkEeprom, written.address);
        // A run that broke off inside its bytes leaves the device somewhere in that run,
        // its answers possibly still on the way: the Flash run's bytes could be taken for
        // EEPROM data or a voltage. Stop here.
        if (written.outcome == WriteResult::Failed)
            return;
    }
    if (!eepromShown || both) {
        const WriteResult written = WriteChipMemory(port, state, flash.bytes(), mkFlash, progress);
        if (written.outcome == WriteResult::Cancelled)
            return TellTransferStopped(prompts, OpsTexts::ProgramFlashCaption,
                                       StoppedTransfer::Program, written.address);
        if (!written)
            Tell(prompts, OpsTexts::ProgramFlashCaption,
                 OpsTexts::ProgramFlashError + std::to_string(written.address),
                 MessageIcon::Warning);
        else if (host.verifyAfterProgram())
            verifyProgrammed(host, flash, mkFlash, written.address);
    }
}

void EraseCommand(CommandHost& host) {
    ProgramState& state = host.state();
    Prompts& prompts = host.prompts();
    SerialPort* port = host.link().port();
    if (!AskYes(prompts, Question::EraseChip, OpsTexts::EraseConfirmCaption, OpsTexts::EraseConfirm,
                MessageIcon::Information))
        return;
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
        return;
    }

    // The erase itself runs at the voltage of the chip's own variant byte; the chip list
    // stays as is.
    const uint8_t before = state.ProgVoltage;
    if (identified)
        state.ProgVoltage = VoltageForVariant(id[3]);
    if (!SetChipType(port, host.selectedChip()) || !EraseChip(port, state.ProgVoltage))
        Tell(prompts, OpsTexts::MessageCaption, OpsTexts::EraseError, MessageIcon::Warning);
    // Afterwards the voltage is the one the chip takes, and the voltage list shows it: the
    // erase's variant voltage would program a 12 V-only chip with variant 00 at 5 V.
    if (identified) {
        state.ProgVoltage = VoltageAfterErase(id, before);
        host.voltageChanged();
    }

    if (state.ReadAfterErase)
        readIntoImage(host);
}
