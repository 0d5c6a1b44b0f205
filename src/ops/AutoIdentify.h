#pragma once

#include "chip/ChipTable.h"
#include "i18n/Text.h"

#include <optional>

class CommandHost;

// How one command identifies the chip before it goes on. The commands differ in what answer
// counts as a chip, in the caption of their messages and in whether silence is told apart.
struct AutoIdRule {
    // True when the signature bytes read name a chip worth going on with.
    bool (*accepts)(const IdBuffer& id);
    // Caption of the no-answer message; none when silence is treated as an unreadable answer.
    std::optional<Text> noAnswerCaption;
    // Caption of the question whether to go on with the current settings.
    Text questionCaption;
    // A chip that was read is selected as the identification rules say; otherwise the command
    // takes what it needs from the bytes itself.
    bool selectChip;
};

// The three ways the commands judge the signature bytes (index 0 is the adapter byte).
bool ManufacturerAndDeviceRead(const IdBuffer& id); // bytes 1 and 2 are not 0xFF
bool SignatureRead(const IdBuffer& id);             // bytes 1 to 3 are not all 0xFF
bool AdapterOrManufacturerRead(const IdBuffer& id); // bytes 0 and 1 are not both 0xFF

enum class AutoIdResult {
    Identified, // the bytes were accepted (and the chip selected, when the rule says so)
    GoOn,       // unreadable, and the user chose to go on with the current settings
    Declined,   // unreadable, and the user said No; or the host refused the chip read
    NoAnswer,   // the device was silent; the no-answer message has been shown
};

// Reads the signature into `id` and handles the outcome by `rule`; what a Declined means is
// the command's business.
AutoIdResult AutoIdentify(CommandHost& host, const AutoIdRule& rule, IdBuffer& id);
