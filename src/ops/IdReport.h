#pragma once

#include "chip/ChipTable.h"
#include "chip/VoltageRules.h"

#include <array>
#include <optional>
#include <string>

// What the identification report shows for one identification buffer, and which chip and
// voltage it selects in the main window.
struct IdReport {
    std::string heading;              // Label1
    std::array<std::string, 6> lines; // Label2 to Label7
    std::string adapter;              // Label8
    bool valuesVisible = false;       // Label9 to Label11
    std::string maker;                // Label9
    std::string controller;           // Label10
    std::string voltage;              // Label11
    std::optional<int> selectRow;     // item of the chip list to select
    std::optional<VoltageChoice> voltageChoice;
};

// `autoMode` is the tick of the automatic mode; `voltageInForce` the programming voltage
// before the identification, which an unmatched signature leaves in force and shows.
IdReport MakeIdReport(const IdBuffer& id, bool autoMode, uint8_t voltageInForce);

// "5 вольт" or "12 вольт".
std::string VoltageText(uint8_t voltage);
