/*
 * Opens the host's link to the programmer, or probes a port that is already open. The first tells
 * the user of a failure; the second shows nothing itself and leaves that to its caller.
 */
#include "ops/PortCommands.h"

#include "i18n/Format.h"
#include "link/LinkTexts.h"
#include "link/PortLink.h"
#include "link/Protocol.h"
#include "ops/CommandHost.h"
#include "platform/Prompts.h"

CommandOutcome OpenPortCommand(CommandHost& host, const std::string& portName) {
    PortLink& link = host.link();
    if (!link.open(portName)) {
        host.prompts().showMessage(WarningMessage(LinkTexts::OpenPortCaption,
                                                  Format(LinkTexts::OpenPortError, portName),
                                                  link.lastOpenFailure()));
        return CommandOutcome::Of(CommandOutcome::Kind::PortError);
    }
    link.ConfigurePort();
    return CommandOutcome::Ok();
}

std::optional<IdBuffer> ProbeProgrammer(SerialPort& port) {
    port.configure();
    // Dropped before the request goes out, so that bytes already waiting are not taken for the
    // answer.
    port.discardInput();
    IdBuffer id{};
    if (!ReadSignature(&port, id))
        return std::nullopt;
    return id;
}
