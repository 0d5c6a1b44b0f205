#include "CliJob.h"

#include "BlankCheckCommand.h"
#include "ByteLog.h"
#include "Checksums.h"
#include "ChipCommands.h"
#include "CliHost.h"
#include "CliProgress.h"
#include "CliPrompts.h"
#include "CliTexts.h"
#include "FileImageIo.h"
#include "FileTexts.h"
#include "JobPaths.h"
#include "LinkTexts.h"
#include "LockFuseCommands.h"
#include "MemoryText.h"
#include "OpsTexts.h"
#include "PortLink.h"
#include "SocketWait.h"
#include "TracingOpener.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace {

using Kind = CommandOutcome::Kind;

// A failure of the command line's own, before or after the commands: its lines and its code.
ExitCode refuse(CliPrompts& prompts, const std::string& caption, const std::string& text,
                ExitCode code) {
    prompts.print(WarningMessage(caption, text));
    return code;
}

// The format for the job's file, or a message and nullopt.
std::optional<ImageFormat> fileFormat(const CliOptions& options, CliPrompts& prompts,
                                      ExitCode& code) {
    std::optional<ImageFormat> format = FormatOf(options, options.file);
    if (!format) {
        code = refuse(prompts, CliTexts::FileCaption, CliTexts::NoFormat, ExitCode::Usage);
    } else if (*format == ImageFormat::Eep && options.memory != mkEeprom) {
        code = refuse(prompts, CliTexts::FileCaption, CliTexts::EepOnlyEeprom, ExitCode::Usage);
        format.reset();
    }
    return format;
}

// Loads the job's file into the image; returns how far its data reaches (a binary file: its
// length, so a file longer than the chip is refused even when its top is blank; a HEX or EEP
// file: the top of its data, beyond the buffer too), or -1 with the failure told in `code`.
int loadFile(const CliOptions& options, MemoryImage& image, CliPrompts& prompts, ExitCode& code) {
    const std::optional<ImageFormat> format = fileFormat(options, prompts, code);
    if (!format)
        return -1;
    const FileResult result = ReadImage(*format, image.bytes(), options.file);
    if (!result.ok()) {
        const std::string where = FileTexts::FormatErrorDetail(result.problem);
        code = refuse(prompts, CliTexts::FileCaption,
                      result.status == FileStatus::IoError
                          ? CliTexts::FileReadFailed + options.file + ": " + result.error
                          : CliTexts::FileFormatError + options.file +
                                (where.empty() ? "" : ", " + where),
                      ExitCode::FileError);
        return -1;
    }
    if (result.extent == 0) {
        // An empty file, a web page saved under the name, a HEX cut before its data: nothing
        // to program, and a verification of nothing would pass.
        code = refuse(prompts, CliTexts::FileCaption, CliTexts::NoData + options.file,
                      ExitCode::FileError);
        return -1;
    }
    return static_cast<int>(std::min<std::uint64_t>(result.extent, INT32_MAX));
}

// The addresses a compare or a verification marked red within the chip's memory, the first
// few as a message.
void reportDiffering(MemoryImage& image, int size, CliPrompts& prompts) {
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
}

ExitCode runRead(CliHost& host, CliPrompts& prompts, const CliOptions& options) {
    ExitCode code = ExitCode::Success;
    const std::optional<ImageFormat> format = fileFormat(options, prompts, code);
    if (!format)
        return code;
    const CommandOutcome outcome = ReadCommand(host);
    if (!outcome.done())
        return ExitCodeFor(outcome, prompts.outcome());
    const int size = MemorySize(host.state().CurrentChip, options.memory);
    const FileResult result =
        WriteImage(*format, host.image(options.memory).bytes(), options.file, size, size);
    if (!result.ok()) {
        return refuse(prompts, CliTexts::FileCaption,
                      CliTexts::FileWriteFailed + options.file + ": " + result.error,
                      ExitCode::FileError);
    }
    host.showStatus(options.file + ": " + std::to_string(size));
    return ExitCode::Success;
}

// What can be refused before the port is opened: an EEPROM operation on a named chip without
// one, and the file to program or compare (unreadable, empty, larger than the named chip).
ExitCode prepare(CliHost& host, CliPrompts& prompts, const CliOptions& options) {
    const CliOperation operation = options.operation;
    const bool withFile = operation == CliOperation::Write || operation == CliOperation::Verify ||
                          (operation == CliOperation::Checksum && !options.file.empty());
    const bool memoryOperation = withFile || operation == CliOperation::Read ||
                                 operation == CliOperation::Checksum ||
                                 operation == CliOperation::BlankCheck;
    if (options.chip && memoryOperation && !host.memoryPresent())
        return prompts.outcome();
    if (!withFile)
        return ExitCode::Success;
    ExitCode code = ExitCode::Success;
    const int extent = loadFile(options, host.image(options.memory), prompts, code);
    if (extent < 0)
        return code;
    host.setImageExtent(extent);
    if (options.chip && !host.imageFits())
        return prompts.outcome();
    return ExitCode::Success;
}

// The checksum of a memory as it stands in the selected chip.
std::string crcOf(CliHost& host, MemoryKind memory) {
    const MemoryChecksum sum = ChipMemoryChecksum(host.image(memory).bytes(),
                                                  MemorySize(host.state().CurrentChip, memory));
    char text[12];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(sum.crc32));
    return text;
}

// The production steps before programming, once the chip is known: the file's checksum,
// the serial number into the image, and whether the chip holds the image already. Done to
// go on programming; `unchanged` set when there is nothing to program.
CommandOutcome beforeWrite(CliHost& host, CliPrompts& prompts, const JobSetup& setup,
                           JobReport& report, bool& unchanged) {
    const CliOptions& options = setup.options;
    const int size = MemorySize(host.state().CurrentChip, options.memory);
    ImageBuffer& image = host.image(options.memory);
    if (options.expectCrc) {
        const MemoryChecksum sum = ChipMemoryChecksum(image.bytes(), size);
        if (sum.crc32 != *options.expectCrc) {
            char text[64];
            std::snprintf(text, sizeof text, "%08X, ожидался %08X",
                          static_cast<unsigned>(sum.crc32),
                          static_cast<unsigned>(*options.expectCrc));
            refuse(prompts, CliTexts::FileCaption,
                   CliTexts::CrcDiffers + options.file + ": " + text, ExitCode::FileError);
            return CommandOutcome::File(CliTexts::CrcDiffers);
        }
    }
    if (options.serial && setup.serial) {
        report.serial = setup.serial;
        const std::string error = PutSerial(*options.serial, *setup.serial, image.bytes(), size);
        if (!error.empty()) {
            refuse(prompts, CliTexts::SerialCaption, error, ExitCode::Usage);
            return CommandOutcome::Of(CommandOutcome::Kind::NotApplicable);
        }
        host.showStatus(CliTexts::SerialWritten + std::to_string(*setup.serial));
    }
    if (options.ifDifferent) {
        const CommandOutcome compared = CompareCommand(host);
        if (compared.done()) {
            unchanged = true;
            host.showStatus(CliTexts::Unchanged);
            return compared;
        }
        if (compared.kind != CommandOutcome::Kind::Mismatch)
            return compared;
        std::fill(image.marks().begin(), image.marks().end(), uint8_t{1});
    }
    return CommandOutcome::Ok();
}

CommandOutcome runWrite(CliHost& host, CliPrompts& prompts, const JobSetup& setup,
                        JobReport& report) {
    const CliOptions& options = setup.options;
    bool unchanged = false;
    if (const CommandOutcome before = beforeWrite(host, prompts, setup, report, unchanged);
        !before.done() || unchanged) {
        if (unchanged) {
            report.outcome = "unchanged";
            // The chip holds the image: its log row and result name what it holds.
            report.crc32 = crcOf(host, options.memory);
        }
        return before;
    }
    host.state().EraseBeforeWrite = EraseBeforeWrite(options);
    const CommandOutcome outcome = ProgramCommand(host);
    // Over the memory of the chip the programming identified.
    report.crc32 = crcOf(host, options.memory);
    if (outcome.kind == Kind::Mismatch)
        reportDiffering(host.image(options.memory),
                        MemorySize(host.state().CurrentChip, options.memory), prompts);
    return outcome;
}

CommandOutcome runVerify(CliHost& host, CliPrompts& prompts, const CliOptions& options) {
    const CommandOutcome outcome = CompareCommand(host);
    const int size = MemorySize(host.state().CurrentChip, options.memory);
    if (outcome.kind == Kind::Mismatch)
        reportDiffering(host.image(options.memory), size, prompts);
    if (outcome.done())
        host.showStatus(OpsTexts::VerifyPassedPrefix + std::string(MemoryName(options.memory)) +
                        OpsTexts::VerifyPassedBytes + std::to_string(size));
    return outcome;
}

// The erase, and a line saying what it cleared: a chip erase takes the EEPROM with the Flash.
CommandOutcome runErase(CliHost& host, const CliOptions& options, const std::atomic<bool>* stop) {
    const CommandOutcome outcome = EraseCommand(host);
    if (!outcome.done() || (stop && stop->load()))
        return outcome;
    std::optional<int> chip = options.chip ? host.socketChip() : outcome.chip;
    if (!chip)
        chip = options.chip;
    if (!chip)
        host.showStatus(CliTexts::Erased);
    else
        host.showStatus(MemorySize(*chip, mkEeprom) > 0 ? CliTexts::ErasedFlashAndEeprom
                                                        : CliTexts::ErasedFlash);
    return outcome;
}

CommandOutcome runReadBits(CliHost& host, JobOutput& output) {
    const CommandOutcome outcome = ReadBitsCommand(host);
    if (!outcome.done())
        return outcome;
    const LockFuseBits bits = host.lockFuseBits();
    // 1 = programmed, as the boxes of the window are ticked.
    output.result(std::string("LB1: ") + (bits.lock1 ? "1" : "0"));
    output.result(std::string("LB2: ") + (bits.lock2 ? "1" : "0"));
    output.result(std::string("SPIEN: ") + (bits.spien ? "1" : "0"));
    output.result(std::string("RCEN: ") + (bits.rcen ? "1" : "0"));
    return outcome;
}

// blank-check: how many bytes are not erased is the command's own message.
CommandOutcome runBlankCheck(CliHost& host, JobReport& report) {
    const CommandOutcome outcome = BlankCheckCommand(host);
    if (outcome.kind == CommandOutcome::Kind::Mismatch)
        report.outcome = "not-blank";
    return outcome;
}

// checksum: of the file when one is given (over the chip's size), else of the chip.
CommandOutcome runChecksum(CliHost& host, const CliOptions& options, JobOutput& output,
                           JobReport& report) {
    if (options.file.empty()) {
        const CommandOutcome read = ReadCommand(host);
        if (!read.done())
            return read;
    }
    const MemoryChecksum sum = ChipMemoryChecksum(
        host.image(options.memory).bytes(), MemorySize(host.state().CurrentChip, options.memory));
    report.crc32 = crcOf(host, options.memory);
    output.result(FormatChecksum(sum));
    return CommandOutcome::Ok(sum.size);
}

CommandOutcome runOperation(CliHost& host, CliPrompts& prompts, const JobSetup& setup,
                            JobReport& report) {
    const CliOptions& options = setup.options;
    switch (options.operation) {
    case CliOperation::Identify:
        return IdentifyCommand(host);
    case CliOperation::Write:
        return runWrite(host, prompts, setup, report);
    case CliOperation::Checksum:
        return runChecksum(host, options, setup.output, report);
    case CliOperation::BlankCheck:
        return runBlankCheck(host, report);
    case CliOperation::Verify:
        return runVerify(host, prompts, options);
    case CliOperation::Erase:
        return runErase(host, options, setup.stop);
    case CliOperation::Lock:
        return ProgramBitsOverHeldCommand(host, BitsKind::Lock, options.bits);
    case CliOperation::Fuse:
        return ProgramBitsOverHeldCommand(host, BitsKind::Fuse, options.bits);
    case CliOperation::ReadBits:
        return runReadBits(host, setup.output);
    case CliOperation::Read:  // ends in a file of the command line's own
    case CliOperation::Ports: // a listing, made before any job
        break;
    }
    return CommandOutcome::Ok();
}

} // namespace

namespace {

// Whether the run must know the chip before its command: the production steps of a write
// need its size, as does the checksum of a file.
bool needsChipFirst(const CliOptions& options) {
    if (options.chip)
        return false;
    if (options.operation == CliOperation::Write)
        return options.serial || options.expectCrc || options.ifDifferent;
    return options.operation == CliOperation::Checksum && !options.file.empty();
}

// The report's chip and signature, as far as the run learned them.
void describeChip(CliHost& host, const CliOptions& options, JobReport& report) {
    const std::optional<IdBuffer> id = host.signature();
    if (id) {
        char bytes[16];
        std::snprintf(bytes, sizeof bytes, "%02X %02X %02X", (*id)[1], (*id)[2], (*id)[3]);
        report.signature = bytes;
    }
    if (id || options.chip)
        report.chip = ChipName(host.state().CurrentChip);
}

ExitCode runJob(const JobSetup& setup, CliPrompts& prompts, JobReport& report,
                std::chrono::steady_clock::time_point& started) {
    const CliOptions& options = setup.options;
    ProgramState state;
    state.PortName = setup.portName;

    // Opening the byte log replaces its file: never the file the job reads or writes.
    if (!setup.tracePath.empty() && !options.file.empty() &&
        SameFile(setup.tracePath, options.file)) {
        return refuse(prompts, CliTexts::FileCaption, CliTexts::TraceOverFile + setup.tracePath,
                      ExitCode::Usage);
    }

    ByteLog log;
    TracingOpener tracing(setup.opener, log);
    PortOpener& opener = setup.tracePath.empty() ? setup.opener : static_cast<PortOpener&>(tracing);
    PortLink link(opener, state, prompts);
    CliProgress progress(options.quiet ? nullptr : setup.terminal, setup.stop);
    progress.setListener(setup.progressEvent);
    CliHost host(state, link, prompts, options, setup.output, progress);

    const auto ended = [&](const CommandOutcome& outcome) {
        describeChip(host, options, report);
        if (report.outcome == "done")
            report.outcome = OutcomeName(outcome);
        if (outcome.kind == CommandOutcome::Kind::Mismatch) {
            report.mismatchCount = outcome.mismatches;
            report.mismatchAddress = outcome.address;
        }
        return ExitCodeFor(outcome, prompts.outcome());
    };

    if (const ExitCode prepared = prepare(host, prompts, options); prepared != ExitCode::Success)
        return prepared;
    // A file's checksum over a named chip: nothing to ask the programmer.
    if (options.operation == CliOperation::Checksum && !options.file.empty() && options.chip)
        return ended(runChecksum(host, options, setup.output, report));
    if (!setup.tracePath.empty() && !log.open(setup.tracePath)) {
        return refuse(prompts, CliTexts::FileCaption,
                      CliTexts::TraceFailed + setup.tracePath + ": " + log.error(),
                      ExitCode::FileError);
    }
    if (!link.open(setup.portName)) {
        prompts.print(WarningMessage(LinkTexts::OpenPortCaption,
                                     LinkTexts::OpenPortError + setup.portName + ".",
                                     link.lastOpenFailure()));
        return ExitCode::PortError;
    }
    link.ConfigurePort();
    if (setup.waitForNextChip) {
        setup.output.message(CliTexts::WaitingForChip);
        const bool next = WaitForNextChip(
            host, [&] { return setup.stop && setup.stop->load(); },
            setup.pause ? setup.pause : [] {});
        if (!next) {
            report.outcome = "stopped";
            return ExitCode::ChipFailure;
        }
        started = std::chrono::steady_clock::now();
    }
    if ((options.chip && options.operation != CliOperation::Identify) || needsChipFirst(options)) {
        if (const CommandOutcome named = CheckChipInSocket(host); !named.done())
            return ended(named);
    }

    ExitCode code = ExitCode::Success;
    if (options.operation == CliOperation::Read) {
        code = runRead(host, prompts, options);
    } else {
        // The outcome first: why the command line declined is known once the command ran.
        const CommandOutcome outcome = runOperation(host, prompts, setup, report);
        code = ended(outcome);
        if (outcome.kind == CommandOutcome::Kind::Mismatch &&
            options.operation == CliOperation::BlankCheck)
            code = ExitCode::NotBlank;
    }
    if (setup.stop && setup.stop->load()) {
        const ExitCode stopped =
            refuse(prompts, OpsTexts::MessageCaption, CliTexts::Stopped, ExitCode::ChipFailure);
        if (code == ExitCode::Success) {
            code = stopped;
            report.outcome = "stopped";
        }
    }
    return code;
}

} // namespace

JobReport RunJob(const JobSetup& setup) {
    CliPrompts prompts(setup.options, setup.output);
    JobReport report;
    auto started = std::chrono::steady_clock::now();
    report.code = runJob(setup, prompts, report, started);
    report.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (report.code != ExitCode::Success && report.outcome == "done")
        report.outcome = OutcomeNameOf(report.code);
    return report;
}
