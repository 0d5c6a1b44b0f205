#include "ops/IdReport.h"

#include "i18n/Format.h"
#include "ops/IdTexts.h"

#include <cstdio>

namespace {
std::string hexByte(uint8_t value) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

// The AT87 parts have no catalogue row; they are programmed as the AT89C part of the same size.
struct At87Part {
    uint8_t variant;
    const char* name;
    int row;
};
constexpr At87Part At87Parts[] = {
    {1, "AT87F51", 0}, {2, "AT87F52", 1}, {3, "AT87LV51", 0}, {4, "AT87LV52", 1}};
} // namespace

std::string VoltageText(uint8_t voltage) {
    return voltage == 12 ? IdTexts::Id12V : IdTexts::Id5V;
}

IdReport MakeIdReport(const IdBuffer& id, bool autoMode, uint8_t voltageInForce) {
    IdReport report;
    const uint8_t maker = id[1];
    const uint8_t device = id[2];
    const uint8_t variant = id[3];
    report.heading = Format(IdTexts::IdHeadingBytes,
                            hexByte(maker) + " " + hexByte(device) + " " + hexByte(variant));
    report.adapter = id[0] == 1 ? IdTexts::IdAdapter : IdTexts::IdNoAdapter;
    // Until something better is known the voltage line names the voltage in force, so an
    // unmatched signature never shows a previous chip's value.
    report.voltage = VoltageText(voltageInForce);

    if (maker == 0xFF && device == 0xFF && variant == 0xFF) {
        report.lines = {IdTexts::IdMayMean, "", IdTexts::IdCause1, IdTexts::IdCause2,
                        IdTexts::IdCause3,  ""};
        return report;
    }

    report.valuesVisible = true;
    report.lines = {IdTexts::IdMeans,   "", IdTexts::IdMaker, IdTexts::IdController,
                    IdTexts::IdVoltage, ""};
    report.maker = maker == 0x1E ? IdTexts::IdAtmel : IdTexts::IdUnknown;

    const int row = MatchSignature(id);
    if (row >= 0) {
        report.controller = std::string(ChipTable[row].Name);
        report.selectRow = row;
        report.voltageChoice = VoltageAfterIdentification(row, variant, autoMode);
        report.voltage = VoltageText(report.voltageChoice->voltage);
        return report;
    }

    report.controller = IdTexts::IdUnknown;
    if (device == 0x87) {
        for (const At87Part& part : At87Parts) {
            if (part.variant == variant) {
                report.controller = part.name;
                report.selectRow = part.row;
            }
        }
    }
    return report;
}
