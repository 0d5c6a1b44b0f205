#include "cli/ChipRecord.h"

#include "chip/ChipTable.h"
#include "cli/CliOperations.h"
#include "cli/ConsoleOutput.h"
#include "cli/JobOutput.h"
#include "cli/JsonEvents.h"
#include "i18n/Format.h"
#include "ops/ProductionLog.h"
#include "ops/ProductionTexts.h"
#include "ops/SerialCounter.h"

#include <chrono>
#include <limits>

const char* OperationName(CliOperation operation) {
    return OperationRow(operation).name;
}

std::string SerialPlaceProblem(const CliOptions& options, const SerialCounter& counter, int count) {
    const SerialPlace& place = *options.serial;
    if (options.chip) {
        if (std::string error = CheckSerialPlace(place, MemorySize(*options.chip, place.memory));
            !error.empty())
            return error;
    }
    const uint64_t extra = static_cast<uint64_t>(count > 0 ? count - 1 : 0);
    const uint64_t next = counter.next();
    const bool overflows = counter.step() != 0 &&
                           extra > (std::numeric_limits<uint64_t>::max() - next) / counter.step();
    const uint64_t last =
        overflows ? std::numeric_limits<uint64_t>::max() : next + extra * counter.step();
    // Past 64 bits no length holds the number, whatever the largest for this place says.
    if (overflows)
        return ProductionTexts::CounterExhausted;
    if (last > LargestSerial(place.length, place.format))
        return EncodeSerial(last, place.length, place.format).error;
    return "";
}

std::string SerialField(const JobReport& report) {
    if (!report.serial)
        return "";
    const std::string number = std::to_string(*report.serial);
    return report.code == ExitCode::Success ? number : "unused " + number;
}

void RecordChip(const JobReport& report, const std::string& port, const CliOptions& options,
                ProductionLog* log, JobOutput& output, Console& console) {
    if (options.json) {
        JsonResult result;
        result.port = port;
        result.chip = report.chip;
        result.signature = report.signature;
        result.operation = OperationName(options.operation);
        result.outcome = report.outcome;
        result.exitCode = ExitValue(report.code);
        result.crc32 = report.crc32;
        result.serial = report.serial;
        result.seconds = report.seconds;
        if (report.mismatchCount > 0)
            result.mismatch = JsonResult::Mismatch{report.mismatchCount, report.mismatchAddress};
        console.event(JsonResultEvent(result));
    }
    if (!log)
        return;
    ProductionRecord record;
    record.time = std::chrono::system_clock::now();
    record.port = port;
    record.chip = report.chip;
    record.signature = report.signature;
    record.operation = OperationName(options.operation);
    record.file = options.file;
    record.crc32 = report.crc32;
    record.serial = SerialField(report);
    record.result = report.outcome;
    record.exitCode = ExitValue(report.code);
    record.seconds = report.seconds;
    if (const std::string error = log->append(record); !error.empty())
        output.message(error);
}

std::string LoopLine(int chip, const JobReport& report, const ProductionTally::Counts& counts) {
    return Format(Text("микросхема %1: %2 (прошли %3, не прошли %4)"), chip, report.outcome,
                  counts.passed, counts.failed);
}
