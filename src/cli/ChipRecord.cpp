/*
 * Checks a serial number plan before a job runs, and turns a finished job's report into a JSON
 * event or a line of text. Names, sizes and signature text come from the chip table.
 */
#include "cli/ChipRecord.h"

#include "chip/ChipTable.h"
#include "cli/CliOperations.h"
#include "cli/CliTexts.h"
#include "cli/JsonEvents.h"
#include "i18n/Format.h"
#include "ops/SerialSettings.h"

const char* OperationName(CliOperation operation) {
    return OperationRow(operation).name;
}

std::optional<ProductionError> SerialPlaceProblem(const CliOptions& options, uint64_t next,
                                                  int count) {
    // `options.serial` must be set; it is dereferenced without a test.
    const SerialPlace& place = *options.serial;
    // Without a named chip the memory size is not known yet, so only the number range is checked.
    // With one, a place error is returned before any range error.
    if (options.chip) {
        if (std::optional<ProductionError> error =
                CheckSerialPlace(place, MemorySize(*options.chip, place.memory)))
            return error;
    }
    return CheckSerialRange(SerialPlan{place, options.serialStep}, next, count);
}

std::string ResultEvent(const JobReport& report, const std::string& port,
                        const CliOptions& options) {
    JsonResult result;
    result.port = port;
    // An absent chip or signature leaves its field at the default, so ChipName gets only a row the
    // report holds.
    if (report.chip)
        result.chip = ChipName(*report.chip);
    if (report.signature)
        result.signature = SignatureText(*report.signature);
    result.operation = OperationName(options.operation);
    result.outcome = report.name;
    result.exitCode = ExitValue(report.code);
    result.crc32 = report.crc32;
    result.serial = report.serial;
    result.seconds = report.seconds;
    // A log error keeps the mismatch details out of the event, even when the comparison failed.
    if (report.outcome.kind == CommandOutcome::Kind::Mismatch && !report.logError)
        result.mismatch = JsonResult::Mismatch{report.outcome.mismatches, report.outcome.address};
    return JsonResultEvent(result);
}

std::string LoopLine(int chip, const JobReport& report, const ProductionTally::Counts& counts) {
    return Format(Text("микросхема %1: %2 (прошли %3, не прошли %4)"), chip, report.name,
                  counts.passed, counts.failed);
}
