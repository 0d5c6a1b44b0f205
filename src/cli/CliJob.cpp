#include "cli/CliJob.h"

#include "chip/Checksums.h"
#include "chip/MemoryText.h"
#include "cli/CliHost.h"
#include "cli/CliOperations.h"
#include "cli/CliProgress.h"
#include "cli/CliPrompts.h"
#include "cli/CliTexts.h"
#include "cli/JobPaths.h"
#include "cli/ResyncingOpener.h"
#include "cli/TracingOpener.h"
#include "files/FileTexts.h"
#include "ops/ChipCommands.h"
#include "ops/FileImageIo.h"
#include "ops/OpsTexts.h"
#include "ops/PortCommands.h"
#include "ops/ProductionTexts.h"
#include "ops/SocketWait.h"
#include "platform/ByteLog.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace {

using Kind = CommandOutcome::Kind;

// Loads the job's file into the image; returns how far its data reaches (a binary file: its
// length, so a file longer than the chip is refused even when its top is blank; a HEX or EEP
// file: the top of its data, beyond the buffer too), or -1 with the failure told in `code`.
int loadFile(const CliOptions& options, MemoryImage& image, CliPrompts& prompts, ExitCode& code) {
    const std::optional<ImageFormat> format = JobFileFormat(options, prompts, code);
    if (!format)
        return -1;
    const FileResult result = ReadImage(*format, image.bytes(), options.file);
    if (!result.ok()) {
        const std::string where = FileTexts::FormatErrorDetail(result.problem);
        code = RefuseLine(prompts, CliTexts::FileCaption,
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
        code = RefuseLine(prompts, CliTexts::FileCaption, CliTexts::NoData + options.file,
                          ExitCode::FileError);
        return -1;
    }
    return static_cast<int>(std::min<std::uint64_t>(result.extent, INT32_MAX));
}

// What can be refused before the port is opened: an EEPROM operation on a named chip without
// one, and the file to program or compare (unreadable, empty, larger than the named chip).
ExitCode prepare(CliHost& host, CliPrompts& prompts, const CliOptions& options) {
    const CliOperationRow& row = OperationRow(options.operation);
    const bool withFile = row.loadsFile && !options.file.empty();
    if (options.chip && row.args != OperationArgs::None && !host.memoryPresent())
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

// Whether the run must know the chip before its command: the production steps of a write
// need its size, as does the checksum of a file.
bool needsChipFirst(const CliOptions& options) {
    if (options.chip)
        return false;
    if (options.operation == CliOperation::Write)
        return options.serial || options.expectCrc || options.ifDifferent;
    return options.operation == CliOperation::Checksum && !options.file.empty();
}

// The report's chip and signature, as far as the run learned them: the chip in the socket,
// which is the one its signature names (none for an unknown signature, whatever -c named),
// else the one the command identified, else the one -c named when nothing was read.
void describeChip(CliHost& host, const CliOptions& options, const CommandOutcome& outcome,
                  JobReport& report) {
    const std::optional<IdBuffer> id = host.signature();
    std::optional<int> chip = outcome.chip;
    if (id) {
        report.signature = SignatureText(*id);
        const int row = MatchSignature(*id);
        chip = row >= 0 ? std::optional<int>(row) : std::nullopt;
    } else if (!chip) {
        chip = options.chip;
    }
    if (chip)
        report.chip = ChipName(*chip);
}

ExitCode runJob(const JobSetup& setup, CliPrompts& prompts, JobReport& report,
                std::chrono::steady_clock::time_point& started) {
    const CliOptions& options = setup.options;
    ProgramState state;
    state.PortName = setup.portName;

    // Opening the byte log replaces its file: never the file the job reads or writes.
    if (!setup.tracePath.empty() && !options.file.empty() &&
        SameFile(setup.tracePath, options.file)) {
        return RefuseLine(prompts, CliTexts::FileCaption, CliTexts::TraceOverFile + setup.tracePath,
                          ExitCode::Usage);
    }

    ByteLog log;
    TracingOpener tracing(setup.opener, log);
    // Outside the trace, so the log shows the bytes that brought the programmer back.
    ResyncingOpener opener(setup.tracePath.empty() ? setup.opener
                                                   : static_cast<PortOpener&>(tracing));
    CliProgress progress(options.quiet ? nullptr : setup.terminal, setup.stop);
    progress.setListener(setup.progressEvent);
    CliHost host(state, opener, prompts, options, setup.output, progress);
    JobContext context{host, prompts, setup, report};
    const CliOperationRow& row = OperationRow(options.operation);

    const auto ended = [&](const CommandOutcome& outcome) {
        describeChip(host, options, outcome, report);
        if (outcome.kind != CommandOutcome::Kind::Mismatch) {
            if (report.outcome == "done")
                report.outcome = OutcomeName(outcome);
            return ExitCodeFor(outcome, prompts.outcome());
        }
        // Bytes that differ: what that means is the operation's (a compare, or a blank check).
        report.mismatchCount = outcome.mismatches;
        report.mismatchAddress = outcome.address;
        report.outcome = OutcomeNameOf(row.mismatchCode);
        return row.mismatchCode;
    };

    if (const ExitCode prepared = prepare(host, prompts, options); prepared != ExitCode::Success)
        return prepared;
    // A file's checksum over a named chip: nothing to ask the programmer.
    if (options.operation == CliOperation::Checksum && !options.file.empty() && options.chip)
        return ended(row.run(context));
    if (!setup.tracePath.empty() && !log.open(setup.tracePath)) {
        return RefuseLine(prompts, CliTexts::FileCaption,
                          CliTexts::TraceFailed + setup.tracePath + ": " + log.error(),
                          ExitCode::FileError);
    }
    if (const CommandOutcome opened = OpenPortCommand(host, setup.portName); !opened.done())
        return ended(opened);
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
        if (setup.serialAfterWait) {
            std::string error;
            report.serial = setup.serialAfterWait(error);
            if (!report.serial)
                return RefuseLine(prompts, ProductionTexts::SerialCaption, error,
                                  ExitCode::FileError);
        }
    }
    if ((options.chip && options.operation != CliOperation::Identify) || needsChipFirst(options)) {
        if (const CommandOutcome named = CheckChipInSocket(host); !named.done())
            return ended(named);
        // Identified once for the run: the commands after it go on with that chip, as after -c,
        // rather than reading the signature again.
        host.automatic = false;
    }

    // The outcome first: why the command line declined is known once the command ran.
    const CommandOutcome outcome = row.run(context);
    ExitCode code = ended(outcome);
    if (setup.stop && setup.stop->load()) {
        const ExitCode stopped =
            RefuseLine(prompts, OpsTexts::MessageCaption, CliTexts::Stopped, ExitCode::ChipFailure);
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
    // Handed out before the run: logged as unused unless the chip passes.
    report.serial = setup.serial;
    auto started = std::chrono::steady_clock::now();
    report.code = runJob(setup, prompts, report, started);
    report.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (report.code != ExitCode::Success && report.outcome == "done")
        report.outcome = OutcomeNameOf(report.code);
    return report;
}
