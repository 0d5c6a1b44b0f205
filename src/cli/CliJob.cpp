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
#include "i18n/Format.h"
#include "link/PortLink.h"
#include "ops/ChipCommands.h"
#include "ops/FileImageIo.h"
#include "ops/OpsTexts.h"
#include "ops/PortCommands.h"
#include "ops/ProductionTexts.h"
#include "ops/SerialSource.h"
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
        code =
            RefuseLine(prompts, CliTexts::FileCaption,
                       result.status == FileStatus::IoError
                           ? Format(CliTexts::FileReadFailed, options.file, result.error)
                       : where.empty() ? Format(CliTexts::FileFormatError, options.file)
                                       : Format(CliTexts::FileFormatErrorAt, options.file, where),
                       ExitCode::FileError);
        return -1;
    }
    if (result.extent == 0) {
        // An empty file, a web page saved under the name, a HEX cut before its data: nothing
        // to program, and a verification of nothing would pass.
        code = RefuseLine(prompts, CliTexts::FileCaption, Format(CliTexts::NoData, options.file),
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
        return ExitCodeFor(*prompts.declined());
    if (!withFile)
        return ExitCode::Success;
    ExitCode code = ExitCode::Success;
    const int extent = loadFile(options, host.image(options.memory), prompts, code);
    if (extent < 0)
        return code;
    host.setImageExtent(extent);
    if (options.chip && !host.imageFits())
        return ExitCodeFor(*prompts.declined());
    return ExitCode::Success;
}

// The report's chip and signature, as far as the run learned them: the chip in the socket,
// which is the one its signature names (none for an unknown signature, whatever -c named),
// else the one the command identified, else the one -c named when nothing was read.
void describeChip(CliHost& host, const CliOptions& options, const CommandOutcome& outcome,
                  JobReport& report) {
    const std::optional<IdBuffer> id = host.signature();
    std::optional<int> chip = outcome.chip;
    if (id) {
        report.signature = id;
        const int row = MatchSignature(*id);
        chip = row >= 0 ? std::optional<int>(row) : std::nullopt;
    } else if (!chip) {
        chip = options.chip;
    }
    report.chip = chip;
}

// A job that ended before its command: the code says why, the lines have told it.
void refused(JobReport& report, ExitCode code) {
    report.code = code;
    report.name = OutcomeNameOf(code);
}

// What a job needs while it runs, and what it learns.
struct Job {
    const JobSetup& setup;
    CliPrompts& prompts;
    JobReport& report;
    bool chipMet = false;  // the port opened and the chip is there: it gets its log row
    bool portLost = false; // the port failed under the job
    JobEnd end = JobEnd::Chip;
};

void runOnPort(Job& job, CliHost& host, JobContext& context, ByteLog& trace);

void runJob(Job& job) {
    const JobSetup& setup = job.setup;
    CliPrompts& prompts = job.prompts;
    JobReport& report = job.report;
    const CliOptions& options = setup.options;
    ProgramState state;
    state.PortName = setup.portName;

    // Opening the byte log replaces its file: never the file the job reads or writes.
    if (!setup.tracePath.empty() && !options.file.empty() &&
        SameFile(setup.tracePath, options.file)) {
        refused(report,
                RefuseLine(prompts, CliTexts::FileCaption,
                           Format(CliTexts::TraceOverFile, setup.tracePath), ExitCode::Usage));
        return;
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
    report.mismatchCode = OperationRow(options.operation).mismatchCode;
    runOnPort(job, host, context, log);
    job.portLost = host.link().portLost();
}

// How the command ended, into the report.
void endWith(Job& job, CliHost& host, const CommandOutcome& outcome) {
    describeChip(host, job.setup.options, outcome, job.report);
    job.report.outcome = outcome;
    job.report.declined = job.prompts.declined().value_or(DeclineReason::AnsweredNo);
    Conclude(job.report);
}

void runOnPort(Job& job, CliHost& host, JobContext& context, ByteLog& trace) {
    const JobSetup& setup = job.setup;
    CliPrompts& prompts = job.prompts;
    JobReport& report = job.report;
    const CliOptions& options = setup.options;
    const CliOperationRow& row = OperationRow(options.operation);
    const auto ended = [&](const CommandOutcome& outcome) { endWith(job, host, outcome); };

    if (const ExitCode prepared = prepare(host, prompts, options); prepared != ExitCode::Success) {
        // Refused before the port: a question the options did not answer, or the file.
        if (prompts.declined())
            ended(CommandOutcome::Of(Kind::Declined));
        else
            refused(report, prepared);
        return;
    }
    // A file's checksum over a named chip: nothing to ask the programmer.
    if (options.operation == CliOperation::Checksum && !options.file.empty() && options.chip) {
        ended(row.run(context));
        return;
    }
    if (!setup.tracePath.empty() && !trace.open(setup.tracePath)) {
        refused(report, RefuseLine(prompts, CliTexts::FileCaption,
                                   Format(CliTexts::TraceFailed, setup.tracePath, trace.error()),
                                   ExitCode::FileError));
        return;
    }
    if (const CommandOutcome opened = OpenPortCommand(host, setup.portName); !opened.done()) {
        ended(opened);
        return;
    }
    if (setup.waitForNextChip) {
        setup.output.message(CliTexts::WaitingForChip);
        ChipWaitHooks hooks;
        hooks.stopped = [&] { return setup.stop && setup.stop->load(); };
        hooks.pause = setup.pause;
        hooks.now = setup.now;
        const ChipWait waited = WaitForNextChip(host, hooks);
        if (waited == ChipWait::Stopped) {
            job.end = JobEnd::WaitEnded;
            return;
        }
        if (waited == ChipWait::PortLost) {
            // No chip came: nothing to log, one message, and the loop on this port ends.
            ended(CommandOutcome::Of(Kind::PortError));
            return;
        }
        if (setup.serials) {
            const SerialTake taken = setup.serials->take(1);
            if (taken.error) {
                refused(report,
                        RefuseLine(prompts, ProductionTexts::ErrorCaption(*taken.error),
                                   ProductionTexts::ErrorText(*taken.error), ExitCode::FileError));
                return;
            }
            report.serial = taken.numbers.front();
        }
    }
    job.chipMet = true;
    if (options.operation == CliOperation::Write) {
        // The production run identifies, programs and logs the chip itself.
        row.run(context);
        return;
    }
    if (options.chip && options.operation != CliOperation::Identify) {
        if (const CommandOutcome named = CheckChipInSocket(host); !named.done()) {
            ended(named);
            return;
        }
        // Identified once for the run: the commands after it go on with that chip, as after -c,
        // rather than reading the signature again.
        host.automatic = false;
    } else if (options.operation == CliOperation::Checksum && !options.file.empty()) {
        // A file's checksum needs the size of the chip in the socket.
        if (const CommandOutcome found = CheckChipInSocket(host); !found.done()) {
            ended(found);
            return;
        }
        host.automatic = false;
    }
    ended(row.run(context));
}

// The chip's result once its command is over: a signal that stopped it says so, and a port
// that went away under it ends the loop on that port.
void finish(Job& job) {
    JobReport& report = job.report;
    const JobSetup& setup = job.setup;
    if (setup.stop && setup.stop->load() && job.chipMet) {
        RefuseLine(job.prompts, OpsTexts::MessageCaption, CliTexts::Stopped, ExitCode::ChipFailure);
        // A write that ran to its end before the signal keeps its result, as its row does.
        const bool written = setup.options.operation == CliOperation::Write;
        if (report.code == ExitCode::Success && !written) {
            report.outcome = CommandOutcome::Of(Kind::Stopped);
            Conclude(report);
        }
    }
    if (job.portLost) {
        job.prompts.print(
            WarningMessage(OpsTexts::MessageCaption, Format(CliTexts::PortLost, setup.portName)));
        if (report.code != ExitCode::PortError) {
            report.outcome = CommandOutcome::Of(Kind::PortError);
            Conclude(report);
        }
    }
}

} // namespace

JobResult RunJob(const JobSetup& setup) {
    CliPrompts prompts(setup.options, setup.output);
    JobResult result;
    JobReport& report = result.report;
    // Handed out before the run: logged as unused unless the chip passes.
    report.serial = setup.serial;
    const auto started = std::chrono::steady_clock::now();
    Job job{setup, prompts, report};
    runJob(job);
    result.end = job.end;
    result.chipMet = job.chipMet;
    if (job.end == JobEnd::WaitEnded)
        return result;
    const bool wrote = setup.options.operation == CliOperation::Write && job.chipMet;
    if (!wrote) {
        report.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    finish(job);
    // A row for every chip the job met, and for every number handed out: a write's run has
    // written its own.
    if (setup.log && !wrote && (job.chipMet || report.serial)) {
        LogChip(*setup.log, report, setup.portName, OperationRow(setup.options.operation).name,
                setup.options.file);
    }
    if (report.logError) {
        prompts.print(WarningMessage(ProductionTexts::ErrorCaption(*report.logError),
                                     ProductionTexts::ErrorText(*report.logError)));
    }
    return result;
}
