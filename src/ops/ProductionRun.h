#pragma once

#include "config/ProductionSettings.h"
#include "ops/CommandOutcome.h"
#include "ops/ProductionLog.h"

#include <chrono>
#include <string>

class CommandHost;

// Programming with the window's production aids. With the serial number on, the next number
// goes into the image about to be programmed (the view shows it) and the number moves on by
// the step only after a chip that passed; with a log file set, every run adds a row. A serial
// number or a log that cannot be used stops the run before anything is sent, with a message.
//
// Returns the outcome of ProgramCommand, or Declined when the run was refused before it.
CommandOutcome ProgramWithProduction(CommandHost& host, ProductionSettings& settings);
