#include "ops/ProductionRun.h"

#include "chip/Checksums.h"
#include "chip/ChipTable.h"
#include "chip/MemoryText.h"
#include "ops/ChipCommands.h"
#include "ops/CommandHost.h"
#include "ops/ExitCode.h"
#include "ops/OpsTexts.h"
#include "ops/ProductionTexts.h"
#include "ops/SerialSettings.h"
#include "ops/Tell.h"
#include "platform/Prompts.h"

#include <cstdio>
#include <optional>
#include <span>
#include <vector>

namespace {

using Kind = CommandOutcome::Kind;

struct Programmed {
    bool flash = false;
    bool eeprom = false;

    bool has(MemoryKind kind) const { return kind == mkEeprom ? eeprom : flash; }
};

// The memories a Program run writes, as ProgramCommand picks them.
Programmed programmedMemories(CommandHost& host) {
    const bool eepromShown = host.shownMemory() == mkEeprom;
    const bool both = host.programBoth();
    return {!eepromShown || both, eepromShown || both};
}

int memorySize(CommandHost& host, MemoryKind kind) {
    const int chip = host.state().CurrentChip;
    return chip >= 0 && chip < ChipCount ? MemorySize(chip, kind) : 0;
}

std::string signatureText(int chip) {
    if (chip < 0 || chip >= ChipCount)
        return {};
    const auto& bytes = ChipTable[static_cast<size_t>(chip)].Signature;
    return SignatureText({0, bytes[0], bytes[1], bytes[2]});
}

std::string crcText(CommandHost& host, MemoryKind kind) {
    MemoryImage& image = host.image(kind);
    const int size = memorySize(host, kind);
    if (size <= 0)
        return {};
    return Crc32Text(ChipMemoryChecksum(image.bytes(), size).crc32);
}

void refuse(CommandHost& host, const std::string& caption, const std::string& why) {
    Tell(host.prompts(), caption, why, MessageIcon::Warning);
}

} // namespace

CommandOutcome ProgramWithProduction(CommandHost& host, ProductionSettings& settings) {
    const Programmed programmed = programmedMemories(host);

    // Everything that could stop the run is checked before anything is sent or changed.
    std::optional<SerialPlace> place;
    if (settings.SerialOn) {
        const std::string problem = CheckSerialSettings(settings);
        if (!problem.empty()) {
            refuse(host, ProductionTexts::SerialCaption, problem);
            return CommandOutcome::Of(Kind::Declined);
        }
        place = SerialPlaceOf(settings).place;
        if (!programmed.has(place->memory)) {
            refuse(host, ProductionTexts::SerialCaption,
                   ProductionTexts::SerialMemoryNotProgrammed +
                       std::string(MemoryName(place->memory)) +
                       ProductionTexts::SerialMemoryNotProgrammedTail);
            return CommandOutcome::Of(Kind::Declined);
        }
        const std::string outside = CheckSerialPlace(*place, memorySize(host, place->memory));
        if (!outside.empty()) {
            refuse(host, ProductionTexts::SerialCaption, outside);
            return CommandOutcome::Of(Kind::Declined);
        }
    }
    std::optional<ProductionLog> log;
    if (!settings.LogFile.empty()) {
        log.emplace(settings.LogFile);
        if (const std::string problem = log->open(); !problem.empty()) {
            refuse(host, ProductionTexts::LogCaption, problem);
            return CommandOutcome::Of(Kind::Declined);
        }
    }

    std::string serial;
    if (place) {
        // Worked out on a copy, then written as one edit the user can take back.
        const std::span<const uint8_t> image = host.image(place->memory).bytes();
        std::vector<uint8_t> numbered(image.begin(), image.end());
        const std::string problem =
            PutNextSerial(settings, numbered, memorySize(host, place->memory));
        if (!problem.empty()) {
            refuse(host, ProductionTexts::SerialCaption, problem);
            return CommandOutcome::Of(Kind::Declined);
        }
        if (!host.writeImage(place->memory, place->address,
                             std::span(numbered).subspan(static_cast<size_t>(place->address),
                                                         static_cast<size_t>(place->length)))) {
            refuse(host, ProductionTexts::SerialCaption,
                   ProductionTexts::SerialOutsideMemory(place->address, place->length,
                                                        memorySize(host, place->memory)));
            return CommandOutcome::Of(Kind::Declined);
        }
        serial = std::to_string(settings.SerialNext);
    }

    const auto start = std::chrono::system_clock::now();
    const auto started = std::chrono::steady_clock::now();
    CommandOutcome outcome = ProgramCommand(host);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;

    // A number is used up only by a chip that holds it; a failed chip's number goes to the
    // next one.
    if (place && outcome.done())
        settings.SerialNext = NextSerialAfter(settings);

    if (log) {
        ProductionRecord record;
        record.time = start;
        record.port = host.state().PortName;
        record.chip = ChipName(host.state().CurrentChip);
        record.signature = signatureText(host.state().CurrentChip);
        record.operation = "write";
        const MemoryKind logged = programmed.flash ? mkFlash : mkEeprom;
        if (logged == mkFlash && host.state().FlashFileName != "noname")
            record.file = host.state().FlashFileName;
        record.crc32 = crcText(host, logged);
        record.serial = serial;
        record.result = OutcomeName(outcome);
        // The window answers its own questions: a run it declined reads as the command line's
        // unanswered question.
        record.exitCode = ExitValue(ExitCodeFor(outcome, ExitCode::Usage));
        record.seconds = took.count();
        if (const std::string problem = log->append(record); !problem.empty())
            refuse(host, ProductionTexts::LogCaption, problem);
    }
    return outcome;
}
