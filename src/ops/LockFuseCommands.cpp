#include "LockFuseCommands.h"

#include "AutoIdentify.h"
#include "ChipTable.h"
#include "CommandHost.h"
#include "LinkTexts.h"
#include "OpsTexts.h"
#include "PortLink.h"
#include "Protocol.h"
#include "Tell.h"

bool CurrentIsAt90s(const ProgramState& state) {
    const int chip = state.CurrentChip;
    return chip >= 0 && chip < ChipCount && ChipTable[static_cast<size_t>(chip)].HasEeprom;
}

void UpdateLockMask(CommandHost& host) {
    host.state().LockMask = LockMaskOf(host.lockFuseBits());
}

void UpdateFuseByte(CommandHost& host) {
    ProgramState& state = host.state();
    state.FuseByte = FuseByteOf(state.FuseByte, host.lockFuseBits());
}

void ProgramBitsCommand(CommandHost& host) {
    ProgramState& state = host.state();
    Prompts& prompts = host.prompts();
    SerialPort* port = host.link().port();
    host.link().discardInput();

    const LinkStatus typeSet = SetChipType(port, host.selectedChip());
    if (typeSet.noAnswer()) {
        ShowNoAnswer(prompts, LinkTexts::CaptionProgramConfig);
        return;
    }
    if (!typeSet) {
        Tell(prompts, OpsTexts::ConfigBitsCaption, OpsTexts::ConfigBitsError, MessageIcon::None);
        return;
    }
    const bool at90s = CurrentIsAt90s(state);
    if (at90s && !WriteFuse(port, state.FuseByte))
        Tell(prompts, OpsTexts::ConfigBitsCaption, OpsTexts::ConfigBitsError, MessageIcon::None);

    const LinkStatus locked = WriteLockBits(port, state.ProgVoltage, state.LockMask, at90s);
    if (locked.noAnswer()) {
        ShowNoAnswer(prompts, LinkTexts::CaptionProgramLock);
        return;
    }
    if (!locked)
        Tell(prompts, OpsTexts::LockBitsCaption, OpsTexts::LockBitsError, MessageIcon::None);
}

void ReadBitsCommand(CommandHost& host) {
    host.link().discardInput();
    ReadBits(host);
}

void ReadBits(CommandHost& host) {
    ProgramState& state = host.state();
    Prompts& prompts = host.prompts();
    bool cannot = false;

    if (host.autoIdentify()) {
        static constexpr AutoIdRule rule{SignatureRead, LinkTexts::CaptionReadLockFuse,
                                         OpsTexts::MessageCaption, true};
        IdBuffer id{};
        switch (AutoIdentify(host, rule, id)) {
        case AutoIdResult::Identified:
        case AutoIdResult::GoOn:
            break;
        case AutoIdResult::Declined: // no chip to go on with: say the bits cannot be read
            cannot = true;
            break;
        case AutoIdResult::NoAnswer:
            return;
        }
    }

    if (cannot || !CurrentIsAt90s(state)) {
        Tell(prompts, OpsTexts::MessageCaption,
             OpsTexts::CannotReadBits1 + ChipName(state.CurrentChip) + OpsTexts::CannotReadBits2 +
                 "\r\n" + OpsTexts::CannotReadBits3,
             MessageIcon::None);
        return;
    }

    uint8_t bits = 0;
    const LinkStatus read = ReadLockFuse(host.link().port(), bits);
    if (read) {
        const LockFuseBits shown = WithReadBits(host.lockFuseBits(), bits);
        host.setLockFuseBits(shown);
        state.LockMask = LockMaskOf(shown);
        state.FuseByte = FuseByteOf(state.FuseByte, shown);
    }
    if (read.noAnswer())
        ShowNoAnswer(prompts, LinkTexts::CaptionReadLockFuse);
    else if (!read)
        Tell(prompts, OpsTexts::ReadBitsCaption, OpsTexts::ReadBitsError, MessageIcon::None);
}
