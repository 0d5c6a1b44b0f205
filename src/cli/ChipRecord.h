#pragma once

#include "cli/CliOptions.h"
#include "cli/JobReport.h"
#include "cli/ProductionTally.h"

#include <cstdint>
#include <string>

class Console;
class JobOutput;
class ProductionLog;
class SerialCounter;

// The name of the operation as typed: "write", "blank-check", ...
const char* OperationName(CliOperation operation);

// Before anything is sent: whether the next `count` numbers of the counter fit the serial
// place (its length and format, and the memory of a chip named with -c). Empty when they do.
std::string SerialPlaceProblem(const CliOptions& options, const SerialCounter& counter, int count);

// The serial field of a log row: the number, or "unused N" for a number handed out to a chip
// that did not pass, so no one takes it for a programmed one.
std::string SerialField(const JobReport& report);

// One chip done: its JSON result event (with --json) and its log row (with --log). A row
// that cannot be written is told on the job's output.
void RecordChip(const JobReport& report, const std::string& port, const CliOptions& options,
                ProductionLog* log, JobOutput& output, Console& console);

// The line after each chip of a loop: "микросхема 3: done (прошли 3, не прошли 0)".
std::string LoopLine(int chip, const JobReport& report, const ProductionTally::Counts& counts);
