/*
 * Carries out the command line's operations on a chip and holds the table that ties an operation's
 * name to its arguments and its function. The parser finds a row by name, the job finds it by enum
 * value and calls its function with the JobContext. By then a file to write, verify or checksum is
 * already in the host's image, so these functions work on the image and not on the file. Results
 * travel back as a CommandOutcome; write and checksum also fill the job's report.
 */
#include "cli/CliOperations.h"

#include "chip/Checksums.h"
#include "chip/MemoryText.h"
#include "cli/CliHost.h"
#include "cli/CliPrompts.h"
#include "cli/CliTexts.h"
#include "i18n/Format.h"
#include "ops/BlankCheckCommand.h"
#include "ops/ChipCommands.h"
#include "ops/FileImageIo.h"
#include "ops/LockFuseCommands.h"
#include "ops/OpsTexts.h"
#include "ops/ProductionRun.h"
#include "ops/ProductionTexts.h"

#include <algorithm>
#include <cstdio>

// Hands `code` back unchanged, so a caller can print the lines and return or assign the exit code
// in one expression.
ExitCode RefuseLine(CliPrompts& prompts, const std::string& caption, const std::string& text,
                    ExitCode code) {
    prompts.print(WarningMessage(caption, text));
    return code;
}

// `code` is written only on a refusal, and nullopt is the sole sign of one, so callers test the
// result and not the code.
std::optional<ImageFormat> JobFileFormat(const CliOptions& options, CliPrompts& prompts,
                                         ExitCode& code) {
    // ParseCliArgs has checked only a format given with --format. One taken from the file's name
    // is first known here, so the EEP rule is tested again: an EEP file for the Flash is refused
    // at this point.
    std::optional<ImageFormat> format = FormatOf(options, options.file);
    if (!format) {
        code = RefuseLine(prompts, CliTexts::FileCaption, CliTexts::NoFormat, ExitCode::Usage);
    } else if (*format == ImageFormat::Eep && options.memory != mkEeprom) {
        code = RefuseLine(prompts, CliTexts::FileCaption, CliTexts::EepOnlyEeprom, ExitCode::Usage);
        format.reset();
    }
    return format;
}

namespace {

using Kind = CommandOutcome::Kind;

// The addresses a compare or a verification marked red within the chip's memory, the first
// few as a message.
void reportDiffering(MemoryImage& image, int size, CliPrompts& prompts) {
    // Counts all the differences but lists only the first eight: with 12 of them the caption says
    // 12 and the text holds 8 addresses. The bound keeps the index inside the marks, and a size of
    // 0 prints nothing.
    int count = 0;
    std::string first;
    for (int i = 0; i < std::min(size, ImageSize); ++i) {
        if (image.marks()[static_cast<size_t>(i)] != 0)
            continue;
        if (++count <= 8)
            first += (first.empty() ? "" : " ") + HexAddress(i);
    }
    if (count > 0) {
        prompts.print(WarningMessage(Format(CliTexts::DifferingCaption, count),
                                     Format(CliTexts::FirstAddresses, first)));
    }
}

// read: the memory into the job's file.
CommandOutcome runRead(CliHost& host, CliPrompts& prompts, const CliOptions& options) {
    // The format is settled before the chip is read, so a file name that gives none ends the
    // operation without a transfer.
    ExitCode code = ExitCode::Success;
    const std::optional<ImageFormat> format = JobFileFormat(options, prompts, code);
    if (!format)
        return CommandOutcome::Of(Kind::NotApplicable);
    CommandOutcome outcome = ReadCommand(host);
    if (!outcome.done())
        return outcome;
    // Taken after the command, because CurrentChip may be settled only once the chip has been
    // identified.
    const int size = MemorySize(host.state().CurrentChip, options.memory);
    const FileResult result =
        WriteImage(*format, host.image(options.memory).bytes(), options.file, size, size);
    if (!result.ok()) {
        // The returned exit code is dropped here: the outcome below carries the error to the
        // report.
        RefuseLine(prompts, CliTexts::FileCaption,
                   Format(CliTexts::FileWriteFailed, options.file, result.error),
                   ExitCode::FileError);
        return CommandOutcome::File(result.error);
    }
    host.showStatus(options.file + ": " + std::to_string(size));
    return outcome;
}

// The checksum of a memory as it stands in the selected chip.
std::string crcOf(CliHost& host, MemoryKind memory) {
    const int size = MemorySize(host.state().CurrentChip, memory);
    if (size <= 0)
        return {}; // no such memory: no checksum, rather than the one of nothing
    return Crc32Text(ChipMemoryChecksum(host.image(memory).bytes(), size).crc32);
}

// write: one production run of the chip in the socket (identified once, its file's CRC-32
// checked, compared first, its serial number put in, programmed, verified and logged), told
// on the lines.
CommandOutcome runWrite(JobContext& job) {
    CliHost& host = job.host;
    const JobSetup& setup = job.setup;
    const CliOptions& options = setup.options;
    // Must be set before RunProduction, which gets the host and the plan but not the options.
    host.state().EraseBeforeWrite = EraseBeforeWrite(options);
    ProductionPlan plan;
    // The plan says where the number goes and how far apart numbers are; the number itself is the
    // report's serial, passed separately below.
    if (options.serial)
        plan.serial = SerialPlan{*options.serial, options.serialStep};
    plan.expectCrc = options.expectCrc;
    plan.ifDifferent = options.ifDifferent;
    plan.log = setup.log;
    plan.file = options.file;
    // Replaces the whole report, so the serial number handed out earlier goes in as an argument
    // and is read before the assignment. The job does not pass a write's outcome through endWith,
    // so what this leaves in the report is what counts.
    job.report = RunProduction(host, plan, job.report.serial);
    const ProductionResult& result = job.report;
    if (result.refused) {
        RefuseLine(job.prompts, ProductionTexts::ErrorCaption(*result.refused),
                   ProductionTexts::ErrorText(*result.refused), result.code);
    }
    if (result.unchanged)
        host.showStatus(CliTexts::Unchanged);
    if (result.outcome.kind == Kind::Mismatch)
        reportDiffering(host.image(options.memory),
                        MemorySize(host.state().CurrentChip, options.memory), job.prompts);
    return result.outcome;
}

// Compares the chip with the image that prepare() filled from the file. A mismatch lists addresses
// and a pass gives a status line; for other outcomes nothing is added here.
CommandOutcome runVerify(CliHost& host, CliPrompts& prompts, const CliOptions& options) {
    CommandOutcome outcome = CompareCommand(host);
    const int size = MemorySize(host.state().CurrentChip, options.memory);
    if (outcome.kind == Kind::Mismatch)
        reportDiffering(host.image(options.memory), size, prompts);
    if (outcome.done())
        host.showStatus(Format(OpsTexts::VerifyPassed, MemoryName(options.memory), size));
    return outcome;
}

// The erase, and a line saying what it cleared: a chip erase takes the EEPROM with the Flash.
CommandOutcome runErase(CliHost& host, const CliOptions& options, const std::atomic<bool>* stop) {
    CommandOutcome outcome = EraseCommand(host);
    // After a stop nothing is said to be cleared, even if the command reports success; finish()
    // tells of the stop instead.
    if (!outcome.done() || (stop && stop->load()))
        return outcome;
    // With -c the chip in the socket may still be another one, so the one its signature names
    // decides which memories the line mentions. The -c chip serves only when no signature named
    // one, and without either the line names no memory.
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
    CommandOutcome outcome = ReadBitsCommand(host);
    if (!outcome.done())
        return outcome;
    // Valid only after the command has succeeded, hence the early return above.
    const LockFuseBits bits = host.lockFuseBits();
    // 1 = programmed, as the boxes of the window are ticked.
    output.result(std::string("LB1: ") + (bits.lock1 ? "1" : "0"));
    output.result(std::string("LB2: ") + (bits.lock2 ? "1" : "0"));
    output.result(std::string("SPIEN: ") + (bits.spien ? "1" : "0"));
    output.result(std::string("RCEN: ") + (bits.rcen ? "1" : "0"));
    return outcome;
}

// checksum: of the file when one is given (over the chip's size), else of the chip.
CommandOutcome runChecksum(CliHost& host, const CliOptions& options, JobOutput& output,
                           JobReport& report) {
    // With a file the image already holds its data, and reading the chip would put the chip's
    // bytes in its place. With -c as well, the port has not even been opened.
    if (options.file.empty()) {
        CommandOutcome read = ReadCommand(host);
        if (!read.done())
            return read;
    }
    const MemoryChecksum sum = ChipMemoryChecksum(
        host.image(options.memory).bytes(), MemorySize(host.state().CurrentChip, options.memory));
    // The report gets the CRC-32 as text, left empty for a chip without this memory, while the
    // result line below prints the full checksum.
    report.crc32 = crcOf(host, options.memory);
    output.result(FormatChecksum(sum));
    return CommandOutcome::Ok(sum.size);
}

// clang-format off
const CliOperationRow Operations[] = {
    {"identify", CliOperation::Identify, OperationArgs::None, false, ExitCode::VerifyMismatch,
     [](JobContext& job) { return IdentifyCommand(job.host); }},
    {"read", CliOperation::Read, OperationArgs::MemoryFile, false, ExitCode::VerifyMismatch,
     [](JobContext& job) { return runRead(job.host, job.prompts, job.setup.options); }},
    {"write", CliOperation::Write, OperationArgs::MemoryFile, true, ExitCode::VerifyMismatch,
     runWrite},
    {"verify", CliOperation::Verify, OperationArgs::MemoryFile, true, ExitCode::VerifyMismatch,
     [](JobContext& job) { return runVerify(job.host, job.prompts, job.setup.options); }},
    {"erase", CliOperation::Erase, OperationArgs::None, false, ExitCode::VerifyMismatch,
     [](JobContext& job) { return runErase(job.host, job.setup.options, job.setup.stop); }},
    {"lock", CliOperation::Lock, OperationArgs::LockBits, false, ExitCode::VerifyMismatch,
     [](JobContext& job) {
         // operationArguments() has put the named bits into options.bits, which lock and fuse
         // share; the kind passed here tells the command which of them to program.
         return ProgramBitsOverHeldCommand(job.host, BitsKind::Lock, job.setup.options.bits);
     }},
    {"fuse", CliOperation::Fuse, OperationArgs::FuseBits, false, ExitCode::VerifyMismatch,
     [](JobContext& job) {
         return ProgramBitsOverHeldCommand(job.host, BitsKind::Fuse, job.setup.options.bits);
     }},
    {"read-bits", CliOperation::ReadBits, OperationArgs::None, false, ExitCode::VerifyMismatch,
     [](JobContext& job) { return runReadBits(job.host, job.setup.output); }},
    {"ports", CliOperation::Ports, OperationArgs::None, false, ExitCode::VerifyMismatch, nullptr},
    {"checksum", CliOperation::Checksum, OperationArgs::MemoryOptionalFile, true, ExitCode::VerifyMismatch,
     [](JobContext& job) {
         // The report goes along because the checksum is stored in it as well as printed.
         return runChecksum(job.host, job.setup.options, job.setup.output, job.report);
     }},
    {"blank-check", CliOperation::BlankCheck, OperationArgs::Memory, false, ExitCode::NotBlank,
     [](JobContext& job) { return BlankCheckCommand(job.host); }},
};
// clang-format on

} // namespace

// A view of the static table, so it stays valid for the whole run.
std::span<const CliOperationRow> CliOperationTable() {
    return Operations;
}

// Compares the exact text, so "Write" is not found. The pointer refers into the static table and
// needs no freeing.
const CliOperationRow* FindOperation(std::string_view name) {
    for (const CliOperationRow& row : Operations) {
        if (name == row.name)
            return &row;
    }
    return nullptr;
}

const CliOperationRow& OperationRow(CliOperation operation) {
    for (const CliOperationRow& row : Operations) {
        if (row.operation == operation)
            return row;
    }
    // An operation without a row falls back to the first one, identify, so a new CliOperation
    // value needs its row and the order of the first row matters.
    return Operations[0];
}
