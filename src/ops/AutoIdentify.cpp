/*
 * Reads the signature once and turns the result into one of four answers, with the caller's rule
 * deciding which bytes count as a chip. Silence gets its own message only if the rule has a
 * caption for it; every other unreadable case becomes a question to the user.
 */
#include "ops/AutoIdentify.h"

#include "link/PortLink.h"
#include "link/Protocol.h"
#include "ops/CommandHost.h"
#include "ops/OpsTexts.h"
#include "ops/Tell.h"

bool ManufacturerAndDeviceRead(const IdBuffer& id) {
    return id[1] != 0xFF && id[2] != 0xFF;
}

bool SignatureRead(const IdBuffer& id) {
    return !(id[1] == 0xFF && id[2] == 0xFF && id[3] == 0xFF);
}

bool AdapterOrManufacturerRead(const IdBuffer& id) {
    return !(id[0] == 0xFF && id[1] == 0xFF);
}

AutoIdResult AutoIdentify(CommandHost& host, const AutoIdRule& rule, IdBuffer& id) {
    const LinkStatus read = ReadSignature(host.link().port(), id);
    // The bytes are judged only after a successful read, since a failed one may leave id partly
    // filled.
    if (read && rule.accepts(id)) {
        if (rule.selectChip && !host.chipIdentified(id, false))
            return AutoIdResult::Declined;
        return AutoIdResult::Identified;
    }
    if (rule.noAnswerCaption && read.noAnswer()) {
        ShowNoAnswer(host.prompts(), *rule.noAnswerCaption);
        return AutoIdResult::NoAnswer;
    }
    return AskYes(host.prompts(), Question::GoOnUnidentified, rule.questionCaption,
                  OpsTexts::CannotReadId, MessageIcon::Warning)
               ? AutoIdResult::GoOn
               : AutoIdResult::Declined;
}
