#include "CliJob.h"

#include "AutoIdentify.h"
#include "ByteLog.h"
#include "ChipCommands.h"
#include "CliHost.h"
#include "CliProgress.h"
#include "CliPrompts.h"
#include "CliTexts.h"
#include "FileImageIo.h"
#include "FileTexts.h"
#include "IdReport.h"
#include "JobPaths.h"
#include "LinkTexts.h"
#include "LockFuseCommands.h"
#include "MemoryText.h"
#include "OpsTexts.h"
#include "PortLink.h"
#include "Protocol.h"
#include "TracingOpener.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace {

void tell(CliPrompts& prompts, const std::string& caption, const std::string& text, ExitCode code) {
    prompts.print(WarningMessage(caption, text));
    prompts.fail(code);
}

// The format for the job's file, or a message and nullopt.
std::optional<ImageFormat> fileFormat(const CliOptions& options, CliPrompts& prompts) {
    std::optional<ImageFormat> format = FormatOf(options, options.file);
    if (!format)
        tell(prompts, CliTexts::FileCaption, CliTexts::NoFormat, ExitCode::Usage);
    else if (*format == ImageFormat::Eep && options.memory != mkEeprom)
        tell(prompts, CliTexts::FileCaption, CliTexts::EepOnlyEeprom, ExitCode::Usage);
    return format;
}

// Loads the job's file into the image; returns how far its data reaches (a binary file: its
// length, so a file longer than the chip is refused even when its top is blank; a HEX or EEP
// file: the top of its data, beyond the buffer too), or -1 with the failure told.
int loadFile(const CliOptions& options, MemoryImage& image, CliPrompts& prompts) {
    const std::optional<ImageFormat> format = fileFormat(options, prompts);
    if (!format || prompts.outcome() != ExitCode::Success)
        return -1;
    const FileResult result = ReadImage(*format, image.bytes(), options.file);
    if (!result.ok()) {
        const std::string where = FileTexts::FormatErrorDetail(result.problem);
        tell(prompts, CliTexts::FileCaption,
             result.status == FileStatus::IoError
                 ? CliTexts::FileReadFailed + options.file + ": " + result.error
                 : CliTexts::FileFormatError + options.file + (where.empty() ? "" : ", " + where),
             ExitCode::FileError);
        return -1;
    }
    if (result.extent == 0) {
        // An empty file, a web page saved under the name, a HEX cut before its data: nothing
        // to program, and a verification of nothing would pass.
        tell(prompts, CliTexts::FileCaption, CliTexts::NoData + options.file, ExitCode::FileError);
        return -1;
    }
    return static_cast<int>(std::min<std::uint64_t>(result.extent, INT32_MAX));
}

// The addresses a compare or a verification marked red within the chip's memory: the count
// as the result, the first few as a message.
int reportDiffering(MemoryImage& image, int size, CliPrompts& prompts) {
    int count = 0;
    std::string first;
    for (int i = 0; i < std::min(size, ImageSize); ++i) {
        if (image.marks()[static_cast<size_t>(i)] != 0)
            continue;
        if (++count <= 8)
            first += " " + HexAddress(i);
    }
    if (count > 0) {
        prompts.print(WarningMessage(OpsTexts::VerifyCaptionPrefix + std::string("(") +
                                         CliTexts::Differing + std::to_string(count) + ")",
                                     CliTexts::FirstAddresses + first));
    }
    return count;
}

void runRead(CliHost& host, CliPrompts& prompts, const CliOptions& options) {
    const std::optional<ImageFormat> format = fileFormat(options, prompts);
    if (!format)
        return;
    ReadCommand(host);
    if (prompts.outcome() != ExitCode::Success)
        return;
    const int size = MemorySize(host.state().CurrentChip, options.memory);
    const FileResult result =
        WriteImage(*format, host.image(options.memory).bytes(), options.file, size, size);
    if (!result.ok()) {
        tell(prompts, CliTexts::FileCaption,
             CliTexts::FileWriteFailed + options.file + ": " + result.error, ExitCode::FileError);
        return;
    }
    host.showStatus(options.file + ": " + std::to_string(size));
}

// What can be refused before the port is opened: an EEPROM operation on a named chip without
// one, and the file to program or compare (unreadable, empty, larger than the named chip).
bool prepare(CliHost& host, CliPrompts& prompts, const CliOptions& options) {
    const CliOperation operation = options.operation;
    const bool withFile = operation == CliOperation::Write || operation == CliOperation::Verify;
    if (options.chip && (withFile || operation == CliOperation::Read) && !host.memoryPresent())
        return false;
    if (!withFile)
        return true;
    const int extent = loadFile(options, host.image(options.memory), prompts);
    if (extent < 0)
        return false;
    host.setImageExtent(extent);
    return !options.chip || host.imageFits();
}

// -c: the signature is read all the same, and the run goes on only with the chip named in
// the socket (or --force).
bool namedChipInSocket(CliHost& host) {
    static constexpr AutoIdRule rule{SignatureRead, LinkTexts::CaptionReadSignature,
                                     OpsTexts::MessageCaption, true};
    host.link().discardInput();
    IdBuffer id{};
    const AutoIdResult result = AutoIdentify(host, rule, id);
    return result == AutoIdResult::Identified || result == AutoIdResult::GoOn;
}

void runWrite(CliHost& host, CliPrompts& prompts, const CliOptions& options) {
    ImageBuffer& image = host.image(options.memory);
    host.state().EraseBeforeWrite = EraseBeforeWrite(options);
    ProgramCommand(host);
    const int size = MemorySize(host.state().CurrentChip, options.memory);
    // The verification's warning came first and counted as a failure; the mismatch is what
    // the exit code tells.
    if (reportDiffering(image, size, prompts) > 0)
        prompts.overrule(ExitCode::VerifyMismatch);
}

ExitCode runVerify(CliHost& host, CliPrompts& prompts, const CliOptions& options) {
    ImageBuffer& image = host.image(options.memory);
    CompareCommand(host);
    if (prompts.outcome() != ExitCode::Success)
        return prompts.outcome();
    const int size = MemorySize(host.state().CurrentChip, options.memory);
    const int differing = reportDiffering(image, size, prompts);
    if (differing > 0)
        return ExitCode::VerifyMismatch;
    host.showStatus(OpsTexts::VerifyPassedPrefix + std::string(MemoryName(options.memory)) +
                    OpsTexts::VerifyPassedBytes + std::to_string(size));
    return ExitCode::Success;
}

// The erase, and a line saying what it cleared: a chip erase takes the EEPROM with the Flash.
void runErase(CliHost& host, CliPrompts& prompts, const CliOptions& options,
              const std::atomic<bool>* stop) {
    std::optional<int> chip = options.chip ? host.socketChip() : std::nullopt;
    if (!options.chip && options.yes) {
        // Only to know the chip for that line: the erase reads the signature by its own rules.
        host.link().discardInput();
        IdBuffer id{};
        if (ReadSignature(host.link().port(), id))
            chip = MakeIdReport(id, true, host.state().ProgVoltage).selectRow;
    }
    if (!chip)
        chip = options.chip;
    EraseCommand(host);
    if (prompts.outcome() != ExitCode::Success || (stop && stop->load()))
        return;
    if (!chip)
        host.showStatus(CliTexts::Erased);
    else
        host.showStatus(MemorySize(*chip, mkEeprom) > 0 ? CliTexts::ErasedFlashAndEeprom
                                                        : CliTexts::ErasedFlash);
}

// Lock and fuse bits: the chip is identified first (unless -c names it), and on an AT90S the
// bits it holds are read, so programming one kind of bit leaves the other as the chip has it.
void runBits(CliHost& host, CliPrompts& prompts, const CliOptions& options) {
    const bool lock = options.operation == CliOperation::Lock;
    if (host.autoIdentify()) {
        const AutoIdRule rule{
            SignatureRead, lock ? LinkTexts::CaptionProgramLock : LinkTexts::CaptionProgramConfig,
            OpsTexts::MessageCaption, true};
        IdBuffer id{};
        if (AutoIdentify(host, rule, id) != AutoIdResult::Identified) {
            prompts.fail(ExitCode::ChipFailure);
            return;
        }
    }
    ProgramState& state = host.state();
    const bool at90s = CurrentIsAt90s(state);
    if (!lock && !at90s) {
        tell(prompts, OpsTexts::ConfigBitsCaption,
             CliTexts::NoFuseBits + ChipName(state.CurrentChip), ExitCode::Usage);
        return;
    }
    LockFuseBits bits;
    if (at90s) {
        uint8_t held = 0xFF;
        if (const LinkStatus read = ReadLockFuse(host.link().port(), held); !read) {
            if (read.noAnswer())
                ShowNoAnswer(prompts, LinkTexts::CaptionReadLockFuse);
            else
                tell(prompts, OpsTexts::ReadBitsCaption, OpsTexts::ReadBitsError,
                     ExitCode::ChipFailure);
            prompts.fail(ExitCode::ChipFailure);
            return;
        }
        bits = WithReadBits(bits, held);
    }
    if (lock) {
        bits.lock1 = options.bits.lock1;
        bits.lock2 = options.bits.lock2;
        bits.lock3 = options.bits.lock3;
    } else {
        bits.lock1 = bits.lock2 = bits.lock3 = false; // nothing to send for them
        bits.spien = options.bits.spien;
        bits.rcen = options.bits.rcen;
    }
    host.setLockFuseBits(bits);
    UpdateLockMask(host);
    UpdateFuseByte(host);
    ProgramBitsCommand(host);
}

void runReadBits(CliHost& host, CliPrompts& prompts, JobOutput& output) {
    ReadBitsCommand(host);
    if (prompts.outcome() != ExitCode::Success)
        return;
    const LockFuseBits bits = host.lockFuseBits();
    // 1 = programmed, as the boxes of the window are ticked.
    output.result(std::string("LB1: ") + (bits.lock1 ? "1" : "0"));
    output.result(std::string("LB2: ") + (bits.lock2 ? "1" : "0"));
    output.result(std::string("SPIEN: ") + (bits.spien ? "1" : "0"));
    output.result(std::string("RCEN: ") + (bits.rcen ? "1" : "0"));
}

} // namespace

ExitCode RunJob(const JobSetup& setup) {
    const CliOptions& options = setup.options;
    ProgramState state;
    state.PortName = setup.portName;
    CliPrompts prompts(options, setup.output);

    // Opening the byte log replaces its file: never the file the job reads or writes.
    if (!setup.tracePath.empty() && !options.file.empty() &&
        SameFile(setup.tracePath, options.file)) {
        tell(prompts, CliTexts::FileCaption, CliTexts::TraceOverFile + setup.tracePath,
             ExitCode::Usage);
        return prompts.outcome();
    }

    ByteLog log;
    TracingOpener tracing(setup.opener, log);
    PortOpener& opener = setup.tracePath.empty() ? setup.opener : static_cast<PortOpener&>(tracing);
    PortLink link(opener, state, prompts);
    CliProgress progress(options.quiet ? nullptr : setup.terminal, setup.stop);
    CliHost host(state, link, prompts, options, setup.output, progress);

    if (!prepare(host, prompts, options))
        return prompts.outcome();
    if (!setup.tracePath.empty() && !log.open(setup.tracePath)) {
        tell(prompts, CliTexts::FileCaption,
             CliTexts::TraceFailed + setup.tracePath + ": " + log.error(), ExitCode::FileError);
        return prompts.outcome();
    }
    if (!link.open(setup.portName)) {
        prompts.print(WarningMessage(LinkTexts::OpenPortCaption,
                                     LinkTexts::OpenPortError + setup.portName + ".",
                                     link.lastOpenFailure()));
        return ExitCode::PortError;
    }
    link.ConfigurePort();
    if (options.chip && options.operation != CliOperation::Identify && !namedChipInSocket(host))
        return prompts.outcome();

    switch (options.operation) {
    case CliOperation::Identify:
        IdentifyCommand(host);
        break;
    case CliOperation::Read:
        runRead(host, prompts, options);
        break;
    case CliOperation::Write:
        runWrite(host, prompts, options);
        break;
    case CliOperation::Verify:
        return runVerify(host, prompts, options);
    case CliOperation::Erase:
        runErase(host, prompts, options, setup.stop);
        break;
    case CliOperation::Lock:
    case CliOperation::Fuse:
        runBits(host, prompts, options);
        break;
    case CliOperation::ReadBits:
        runReadBits(host, prompts, setup.output);
        break;
    case CliOperation::Ports: // a listing, made before any job
        break;
    }
    if (setup.stop && setup.stop->load())
        tell(prompts, OpsTexts::MessageCaption, CliTexts::Stopped, ExitCode::ChipFailure);
    return prompts.outcome();
}
