#pragma once

#include "cli/CliOptions.h"
#include "cli/JobReport.h"
#include "cli/ProductionTally.h"

#include <cstdint>
#include <optional>
#include <string>

// The name of the operation as typed: "write", "blank-check", ...
const char* OperationName(CliOperation operation);

// Before anything is sent: whether `count` numbers from `next` fit the serial place (its
// length and format, and the memory of a chip named with -c) and leave a number after them.
std::optional<ProductionError> SerialPlaceProblem(const CliOptions& options, uint64_t next,
                                                  int count);

// The chip's JSON result event (--json).
std::string ResultEvent(const JobReport& report, const std::string& port,
                        const CliOptions& options);

// The line after each chip of a loop: "микросхема 3: done (прошли 3, не прошли 0)".
std::string LoopLine(int chip, const JobReport& report, const ProductionTally::Counts& counts);
