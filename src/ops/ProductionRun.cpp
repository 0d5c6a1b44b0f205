#include "ops/ProductionRun.h"

#include "chip/Checksums.h"
#include "chip/MemoryText.h"
#include "i18n/Format.h"
#include "link/LinkTexts.h"
#include "link/PortLink.h"
#include "link/Protocol.h"
#include "ops/AutoIdentify.h"
#include "ops/ChipCommands.h"
#include "ops/CommandHost.h"
#include "ops/ForwardingHost.h"
#include "ops/OpsTexts.h"
#include "ops/ProductionTexts.h"

#include <algorithm>
#include <chrono>
#include <span>
#include <vector>

namespace {

using Kind = CommandOutcome::Kind;

// The memories a Program run writes, as ProgramCommand picks them.
struct Programmed {
    bool flash = false;
    bool eeprom = false;

    bool has(MemoryKind kind) const { return kind == mkEeprom ? eeprom : flash; }
    // The memory the log's CRC-32 is of: the Flash when it is programmed.
    MemoryKind logged() const { return flash ? mkFlash : mkEeprom; }
};

Programmed programmedMemories(CommandHost& host) {
    const bool eepromShown = host.shownMemory() == mkEeprom;
    const bool both = host.programBoth();
    return {!eepromShown || both, eepromShown || both};
}

int memorySize(CommandHost& host, MemoryKind kind) {
    const int chip = host.state().CurrentChip;
    return chip >= 0 && chip < ChipCount ? MemorySize(chip, kind) : 0;
}

std::string crcOf(CommandHost& host, MemoryKind kind) {
    const int size = memorySize(host, kind);
    if (size <= 0)
        return {}; // no such memory: no checksum, rather than the one of nothing
    return Crc32Text(ChipMemoryChecksum(host.image(kind).bytes(), size).crc32);
}

// The host as the rest of the run sees it: the chip is known, nothing identifies it again.
class IdentifiedHost : public ForwardingHost {
public:
    using ForwardingHost::ForwardingHost;
    bool autoIdentify() const override { return false; }
};

// Reads the signature once. Done to go on; the result learns the bytes and the chip.
CommandOutcome identify(CommandHost& host, const ProductionPlan& plan, ProductionResult& result) {
    host.link().discardInput();
    IdBuffer id{};
    if (host.autoIdentify() || plan.checkChosenChip) {
        // As the program command identifies: its no-answer caption, its question.
        static constexpr AutoIdRule rule{SignatureRead, LinkTexts::CaptionProgramChip,
                                         OpsTexts::MessageCaption, true};
        const AutoIdResult identified = AutoIdentify(host, rule, id);
        if (identified != AutoIdResult::NoAnswer)
            result.signature = id;
        if (identified == AutoIdResult::NoAnswer)
            return CommandOutcome::Of(Kind::NoAnswer);
        if (identified == AutoIdResult::Declined) {
            result.declined = host.declineReason().value_or(DeclineReason::AnsweredNo);
            return CommandOutcome::Of(Kind::Declined);
        }
        return CommandOutcome::Ok();
    }
    // The chip was chosen by hand: the bytes are read for the log, and the programming goes
    // on with the chip chosen, as it does without a log.
    const LinkStatus read = ReadSignature(host.link().port(), id);
    if (read.noAnswer()) {
        ShowNoAnswer(host.prompts(), LinkTexts::CaptionProgramChip);
        return CommandOutcome::Of(Kind::NoAnswer);
    }
    if (read)
        result.signature = id;
    return CommandOutcome::Ok();
}

// The chip the run dealt with: the one its signature names, else the one chosen.
std::optional<int> chipOf(CommandHost& host, const ProductionResult& result) {
    if (result.signature) {
        const int row = MatchSignature(*result.signature);
        return row >= 0 ? std::optional<int>(row) : std::nullopt;
    }
    const int chosen = host.selectedChip();
    return chosen >= 0 && chosen < ChipCount ? std::optional<int>(chosen) : std::nullopt;
}

ProductionError notProgrammed(const SerialPlan& plan) {
    return ProductionError::Of(ProductionError::Kind::SerialNotProgrammed,
                               {MemoryName(plan.place.memory)});
}

ProductionResult refuse(ProductionResult result, Kind kind, ProductionError why) {
    result.outcome = CommandOutcome::Of(kind);
    result.refused = std::move(why);
    return result;
}

// The steps between the identification and the log row.
ProductionResult runSteps(CommandHost& host, const ProductionPlan& plan, ProductionResult result) {
    const Programmed programmed = programmedMemories(host);
    if (plan.serial && !programmed.has(plan.serial->place.memory)) {
        // Nothing is sent for a plan that cannot be: the run stops before the identification.
        return refuse(std::move(result), Kind::NotApplicable, notProgrammed(*plan.serial));
    }
    result.outcome = identify(host, plan, result);
    result.chip = chipOf(host, result);
    if (!result.outcome.done())
        return result;
    IdentifiedHost identified(host);

    const MemoryKind logged = programmed.logged();
    MemoryImage& image = host.image(logged);
    const int size = memorySize(host, logged);
    if (plan.expectCrc) {
        const uint32_t crc = ChipMemoryChecksum(image.bytes(), size).crc32;
        if (crc != *plan.expectCrc) {
            return refuse(
                std::move(result), Kind::FileError,
                ProductionError::Of(ProductionError::Kind::CrcDiffers,
                                    {plan.file, Crc32Text(crc), Crc32Text(*plan.expectCrc)}));
        }
    }
    if (plan.ifDifferent) {
        // The compare marks what differs; the programming after it starts from a clean view.
        CommandOutcome compared = CompareCommand(identified);
        if (compared.done()) {
            result.unchanged = true;
            result.crc32 = crcOf(host, logged);
            result.outcome = compared;
            return result;
        }
        if (compared.kind != Kind::Mismatch) {
            result.outcome = compared;
            return result;
        }
        std::fill(image.marks().begin(), image.marks().end(), uint8_t{1});
    }
    if (plan.serial && result.serial) {
        // Worked out on a copy, then written as one edit the user can take back; the view shows
        // the number, the CRC what is programmed.
        const SerialPlace& place = plan.serial->place;
        const std::span<const uint8_t> bytes = host.image(place.memory).bytes();
        std::vector<uint8_t> numbered(bytes.begin(), bytes.end());
        const int placeMemory = memorySize(host, place.memory);
        if (std::optional<ProductionError> error =
                PutSerial(place, *result.serial, numbered, placeMemory))
            return refuse(std::move(result), Kind::NotApplicable, *error);
        if (!host.writeImage(
                place.memory, place.address,
                std::span<const uint8_t>(numbered).subspan(static_cast<size_t>(place.address),
                                                           static_cast<size_t>(place.length)))) {
            return refuse(
                std::move(result), Kind::NotApplicable,
                ProductionError::Of(ProductionError::Kind::SerialOutsideMemory,
                                    {std::to_string(place.address),
                                     std::to_string(int64_t{place.address} + place.length - 1),
                                     std::to_string(placeMemory)}));
        }
        host.showStatus(Format(ProductionTexts::SerialPut, *result.serial));
    }
    result.outcome = ProgramCommand(identified);
    if (result.outcome.kind == Kind::Declined)
        result.declined = host.declineReason().value_or(DeclineReason::AnsweredNo);
    result.crc32 = crcOf(host, logged);
    return result;
}

} // namespace

void Conclude(ProductionResult& result) {
    const CommandOutcome& outcome = result.outcome;
    if (result.logError) {
        result.code = ExitCode::FileError;
        result.name = "file-error";
    } else if (outcome.kind == Kind::Mismatch) {
        result.code = result.mismatchCode;
        result.name = result.mismatchCode == ExitCode::NotBlank ? "not-blank" : "mismatch";
    } else {
        result.code = ExitCodeFor(outcome, result.declined);
        result.name = result.unchanged && outcome.done() ? "unchanged" : OutcomeName(outcome);
    }
}

std::string SerialField(const std::optional<uint64_t>& serial, ExitCode code) {
    if (!serial)
        return "";
    const std::string number = std::to_string(*serial);
    return code == ExitCode::Success ? number : "unused " + number;
}

ProductionRecord RecordOf(const ProductionResult& result, const std::string& port,
                          const std::string& operation, const std::string& file) {
    ProductionRecord record;
    record.time = std::chrono::system_clock::now();
    record.port = port;
    if (result.chip)
        record.chip = ChipName(*result.chip);
    if (result.signature)
        record.signature = SignatureText(*result.signature);
    record.operation = operation;
    record.file = file;
    record.crc32 = result.crc32;
    record.serial = SerialField(result.serial, result.code);
    record.result = result.name;
    record.exitCode = ExitValue(result.code);
    record.seconds = result.seconds;
    return record;
}

void LogChip(ProductionLog& log, ProductionResult& result, const std::string& port,
             const std::string& operation, const std::string& file) {
    result.logError = log.append(RecordOf(result, port, operation, file));
    if (result.logError) {
        result.code = ExitCode::FileError;
        result.name = "file-error";
    }
}

std::optional<ProductionError> ProductionPlanProblem(CommandHost& host,
                                                     const ProductionPlan& plan) {
    if (!plan.serial)
        return std::nullopt;
    const MemoryKind memory = plan.serial->place.memory;
    if (!programmedMemories(host).has(memory))
        return notProgrammed(*plan.serial);
    return CheckSerialPlace(plan.serial->place, memorySize(host, memory));
}

ProductionResult RunProduction(CommandHost& host, const ProductionPlan& plan,
                               std::optional<uint64_t> serial) {
    const auto started = std::chrono::steady_clock::now();
    ProductionResult result;
    result.serial = serial;
    result = runSteps(host, plan, std::move(result));
    // A line that went away under the chip (an adapter pulled out) is what ended it.
    if (host.link().portLost())
        result.outcome = CommandOutcome::Of(Kind::PortError);
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    Conclude(result);
    if (plan.log)
        LogChip(*plan.log, result, host.state().PortName, "write", plan.file);
    return result;
}
