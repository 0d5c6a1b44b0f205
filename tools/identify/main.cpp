// tarnix-identify [COMn | device]: reads the programmer's identification through the real
// serial layer and names the chip in the socket. The port name maps as in the program
// (TARNIX_COM1 and so on); a device path is taken as it is.

#include "chip/ChipTable.h"
#include "chip/ProgramState.h"
#include "i18n/LanguageChoice.h"
#include "i18n/Translation.h"
#include "link/Protocol.h"
#include "platform/SystemPortOpener.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    // The system's reasons for a port that does not open follow the user's language.
    SetLanguage(LanguageForThisRun("auto"));
    if (argc > 2 ||
        (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h"))) {
        std::fprintf(stderr, "Usage: tarnix-identify [COM1..COM4 | device path]\n"
                             "COMn maps to TARNIX_COMn when set, else /dev/ttyS0../dev/ttyS3.\n");
        return 2;
    }
    const std::string portName = argc == 2 ? argv[1] : "COM1";

    SystemPortOpener opener;
    PortOpenResult opened = opener.open(portName);
    if (!opened.port) {
        std::fprintf(stderr, "%s (%s): %s\n", portName.c_str(), opened.devicePath.c_str(),
                     opened.error.c_str());
        return 1;
    }
    opened.port->configure();
    // What an earlier program left unread on the line is no answer to this identification.
    opened.port->discardInput();

    IdBuffer id{};
    const LinkStatus read = ReadSignature(opened.port.get(), id);
    std::printf("%s (%s): identification buffer %02X %02X %02X %02X\n", portName.c_str(),
                opened.devicePath.c_str(), id[0], id[1], id[2], id[3]);
    if (!read) {
        std::printf("%s\n", read.noAnswer() ? "The programmer does not answer."
                                            : "The programmer answered wrongly.");
        return 1;
    }
    const int row = MatchSignature(id);
    std::printf("Adapter %s.\n", id[0] == 1 ? "installed" : "not installed");
    if (row < 0) {
        std::printf("Unknown chip.\n");
        return 1;
    }
    std::printf("Chip: %s\n", std::string(ChipTable[row].Name).c_str());
    return 0;
}
