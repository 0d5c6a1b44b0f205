#pragma once

#include "chip/ChipTable.h"
#include "ops/CommandOutcome.h"
#include "ops/ExitCode.h"
#include "ops/ProductionError.h"
#include "ops/ProductionLog.h"
#include "ops/SerialSettings.h"

#include <cstdint>
#include <optional>
#include <string>

class CommandHost;

// What a production run of one chip does besides programming it, as the host set it up.
struct ProductionPlan {
    std::optional<SerialPlan> serial;  // where each chip's number goes
    std::optional<uint32_t> expectCrc; // the image must have this CRC-32 (over the chip's size)
    bool ifDifferent = false;          // a chip that already holds the image is left alone
    // The chip chosen by hand is checked against the signature read (the command line's -c);
    // otherwise, with the window's automatic mode off, the signature is only read for the log.
    bool checkChosenChip = true;
    ProductionLog* log = nullptr; // one row per chip; null for none
    std::string file;             // the image's file, for the log
};

// How the production run of one chip ended: everything both hosts print, log and tell by.
struct ProductionResult {
    CommandOutcome outcome;
    bool unchanged = false;                             // the chip already held the image
    std::optional<ProductionError> refused;             // a production step would not go on
    DeclineReason declined = DeclineReason::AnsweredNo; // when the outcome is Declined
    // What differing bytes mean: a failed verification, or (a blank check) a used memory.
    ExitCode mismatchCode = ExitCode::VerifyMismatch;
    std::optional<int> chip;           // the chip in the socket, as far as the run knows it
    std::optional<IdBuffer> signature; // the bytes read from it
    std::optional<uint64_t> serial;    // the number handed to it, used up whatever came of it
    std::string crc32;                 // of the image programmed, or the chip held; empty: none
    double seconds = 0;
    std::optional<ProductionError> logError; // its row could not be written

    // As it is told: the exit code and the outcome's name ("done", "unchanged", "mismatch",
    // "file-error", ...) of the log, the JSON events and the lines. Conclude() sets them.
    ExitCode code = ExitCode::Success;
    std::string name = "done";

    bool passed() const { return code == ExitCode::Success; }
};

// Sets the code and the name from how the run ended: a row that could not be written is a
// file error, for the log is the production record.
void Conclude(ProductionResult& result);

// The serial column: the number for a chip that passed, "unused N" for one that did not, so
// nobody takes a failed chip's number for a programmed one; empty without a number.
std::string SerialField(const std::optional<uint64_t>& serial, ExitCode code);

// The log row of a chip, whichever host ran it: the one place that says what each column
// holds. The signature column is the bytes read from the chip.
ProductionRecord RecordOf(const ProductionResult& result, const std::string& port,
                          const std::string& operation, const std::string& file);

// Appends the chip's row to the log; a row that cannot be written is kept in the result, which
// becomes a file error.
void LogChip(ProductionLog& log, ProductionResult& result, const std::string& port,
             const std::string& operation, const std::string& file);

// What the window can refuse before anything is sent or a number handed out: a serial number
// in a memory this run does not program, or placed outside the memory of the chip selected
// now. With automatic identification the run checks the place again once it knows the chip.
std::optional<ProductionError> ProductionPlanProblem(CommandHost& host, const ProductionPlan& plan);

// The one production run of one chip, for the window and the command line alike: identify
// the chip once, check the image's CRC-32, compare first when asked (a chip that holds the
// image is neither erased nor programmed), put the serial number into the image, program and
// verify as the host says, and write the log row. `serial` is the number handed to this chip,
// none without serial numbers. The commands tell the user through the host's prompts as
// always; what the run itself refuses is in the result, for the host to show.
ProductionResult RunProduction(CommandHost& host, const ProductionPlan& plan,
                               std::optional<uint64_t> serial);
