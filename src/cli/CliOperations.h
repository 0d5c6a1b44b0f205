#pragma once

#include "cli/CliJob.h"
#include "cli/CliOptions.h"
#include "cli/JobReport.h"
#include "ops/CommandOutcome.h"
#include "ops/ExitCode.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

class CliHost;
class CliPrompts;

// What one job has while its operation runs.
struct JobContext {
    CliHost& host;
    CliPrompts& prompts;
    const JobSetup& setup;
    JobReport& report;
};

// What an operation takes after its name.
enum class OperationArgs {
    None,               // identify, erase, read-bits, ports
    MemoryFile,         // flash|eeprom FILE
    MemoryOptionalFile, // flash|eeprom [FILE]
    Memory,             // flash|eeprom
    LockBits,           // LB1 [LB2 [LB3]]
    FuseBits,           // [SPIEN] [RCEN]
};

// One operation of tarnix-cli. A new operation is its command in src/ops and a row here (with
// its name in CliOperation and its line in --help).
struct CliOperationRow {
    const char* name;
    CliOperation operation;
    OperationArgs args;
    bool loadsFile; // the file given is read (and checked) before the port opens
    // What bytes that differ mean here: a failed comparison, or a memory that is not blank.
    ExitCode mismatchCode;
    // Runs it on the open port; null for the listing of the ports, made before any job.
    CommandOutcome (*run)(JobContext& job);
};

std::span<const CliOperationRow> CliOperationTable();
// The row of the operation named on the command line; null for none.
const CliOperationRow* FindOperation(std::string_view name);
const CliOperationRow& OperationRow(CliOperation operation);

// A failure of the command line's own, before or after the commands: its lines and its code.
ExitCode RefuseLine(CliPrompts& prompts, const std::string& caption, const std::string& text,
                    ExitCode code);

// The format for the job's file, or a message (its code in `code`) and nullopt.
std::optional<ImageFormat> JobFileFormat(const CliOptions& options, CliPrompts& prompts,
                                         ExitCode& code);
