#pragma once

#include "chip/ChipTable.h"
#include "ops/CommandOutcome.h"

#include <optional>
#include <string>

class CommandHost;
class SerialPort;

// Opens the named port for the host's link with the programmer's line settings. PortError,
// with the reason shown, when it does not open.
CommandOutcome OpenPortCommand(CommandHost& host, const std::string& portName);

// Asks whatever answers on an open port for the programmer's identification: the adapter
// byte and the signature, or nullopt when no programmer answered. Nothing else is sent.
std::optional<IdBuffer> ProbeProgrammer(SerialPort& port);
