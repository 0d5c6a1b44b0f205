/*
 * Programs and reads lock and fuse bits, keeping the host's boxes, LockMask and FuseByte in step.
 * ProgramBitsCommand sends what the state already holds, so the boxes must have been carried into
 * it first. ProgramBitsOverHeldCommand prepares that state itself, from the chip's own bits and
 * the caller's choice, and then hands over to ProgramBitsCommand. ReadBits goes the other way,
 * from the device to the boxes and the state.
 */
#include "ops/LockFuseCommands.h"

#include "chip/ChipTable.h"
#include "link/LinkTexts.h"
#include "link/PortLink.h"
#include "link/Protocol.h"
#include "ops/AutoIdentify.h"
#include "ops/CommandHost.h"
#include "ops/LinkOutcome.h"
#include "ops/OpsTexts.h"
#include "ops/Tell.h"

bool CurrentIsAt90s(const ProgramState& state) {
    const int chip = state.CurrentChip;
    // The range test comes first because CurrentChip indexes the table; an index outside it counts
    // as not AT90S.
    return chip >= 0 && chip < ChipCount && ChipTable[static_cast<size_t>(chip)].HasEeprom;
}

void UpdateLockMask(CommandHost& host) {
    host.state().LockMask = LockMaskOf(host.lockFuseBits());
}

void UpdateFuseByte(CommandHost& host) {
    ProgramState& state = host.state();
    // Builds on the old FuseByte, so bits other than SPIEN and RCEN carry over from the state.
    state.FuseByte = FuseByteOf(state.FuseByte, host.lockFuseBits());
}

namespace {

using Kind = CommandOutcome::Kind;

} // namespace

CommandOutcome ProgramBitsCommand(CommandHost& host) {
    ProgramState& state = host.state();
    Prompts& prompts = host.prompts();
    SerialPort* port = host.link().port();
    host.link().discardInput();

    // The type must be accepted before any bits are written; either kind of failure here ends the
    // command with no fuse or lock write sent.
    const LinkStatus typeSet = SetChipType(port, host.selectedChip());
    if (typeSet.noAnswer()) {
        ShowNoAnswer(prompts, LinkTexts::CaptionProgramConfig);
        return LinkFailure(typeSet);
    }
    if (!typeSet) {
        Tell(prompts, OpsTexts::ConfigBitsCaption, OpsTexts::ConfigBitsError, MessageIcon::None);
        return LinkFailure(typeSet);
    }
    const bool at90s = CurrentIsAt90s(state);
    // The lock bits go on after a failed fuse write, as they always did; the failure is
    // still what the command ends with.
    CommandOutcome outcome;
    if (at90s) {
        if (const LinkStatus fused = WriteFuse(port, state.FuseByte); !fused) {
            Tell(prompts, OpsTexts::ConfigBitsCaption, OpsTexts::ConfigBitsError,
                 MessageIcon::None);
            outcome = LinkFailure(fused);
        }
    }

    // Sent for AT90S and other chips alike, with at90s telling the protocol which kind it is.
    const LinkStatus locked = WriteLockBits(port, state.ProgVoltage, state.LockMask, at90s);
    if (locked.noAnswer()) {
        ShowNoAnswer(prompts, LinkTexts::CaptionProgramLock);
        return LinkFailure(locked);
    }
    if (!locked) {
        Tell(prompts, OpsTexts::LockBitsCaption, OpsTexts::LockBitsError, MessageIcon::None);
        // An outcome that is no longer done already holds the fuse failure, and that earlier
        // failure is kept.
        if (outcome.done())
            outcome = LinkFailure(locked);
    }
    return outcome;
}

CommandOutcome ReadBitsCommand(CommandHost& host) {
    host.link().discardInput();
    return ReadBits(host);
}

CommandOutcome ReadBits(CommandHost& host) {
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
            return CommandOutcome::Of(Kind::NoAnswer);
        }
    }

    // Tested after identification, so it judges the chip that is current by then. A declined
    // identification ends here too, even when the current chip is an AT90S, but is reported as
    // Declined rather than NotApplicable.
    if (cannot || !CurrentIsAt90s(state)) {
        Tell(prompts, OpsTexts::MessageCaption,
             Format(OpsTexts::CannotReadBits, ChipName(state.CurrentChip)), MessageIcon::None);
        return CommandOutcome::Of(cannot ? Kind::Declined : Kind::NotApplicable);
    }

    uint8_t bits = 0;
    const LinkStatus read = ReadLockFuse(host.link().port(), bits);
    if (read) {
        // Starts from the host's boxes because the byte says nothing of LB3, whose tick is kept.
        // For a byte of 0x5E, lock1, spien and rcen become ticked and lock2 clear; with lock3
        // clear, LockMask is then 1, and a FuseByte of 0xFF becomes 0xDE.
        const LockFuseBits shown = WithReadBits(host.lockFuseBits(), bits);
        host.setLockFuseBits(shown);
        state.LockMask = LockMaskOf(shown);
        state.FuseByte = FuseByteOf(state.FuseByte, shown);
    }
    // After a failed read the boxes, LockMask and FuseByte keep their earlier values.
    if (read.noAnswer())
        ShowNoAnswer(prompts, LinkTexts::CaptionReadLockFuse);
    else if (!read)
        Tell(prompts, OpsTexts::ReadBitsCaption, OpsTexts::ReadBitsError, MessageIcon::None);
    return read ? CommandOutcome::Ok() : LinkFailure(read);
}

CommandOutcome ProgramBitsOverHeldCommand(CommandHost& host, BitsKind kind,
                                          const LockFuseBits& chosen) {
    Prompts& prompts = host.prompts();
    const bool lock = kind == BitsKind::Lock;
    host.link().discardInput();
    if (host.autoIdentify()) {
        const AutoIdRule rule{
            SignatureRead, lock ? LinkTexts::CaptionProgramLock : LinkTexts::CaptionProgramConfig,
            OpsTexts::MessageCaption, true};
        IdBuffer id{};
        const AutoIdResult identified = AutoIdentify(host, rule, id);
        if (identified == AutoIdResult::NoAnswer)
            return CommandOutcome::Of(Kind::NoAnswer);
        if (identified == AutoIdResult::Declined)
            return CommandOutcome::Of(Kind::Declined);
    }
    ProgramState& state = host.state();
    const bool at90s = CurrentIsAt90s(state);
    if (!lock && !at90s) {
        prompts.showMessage(
            WarningMessage(OpsTexts::ConfigBitsCaption,
                           Format(OpsTexts::NoFuseBits, ChipName(state.CurrentChip))));
        return CommandOutcome::Of(Kind::NotApplicable);
    }
    LockFuseBits bits;
    if (at90s) {
        uint8_t held = 0xFF;
        // Without the held bits the other kind could not be preserved, so a failed read stops the
        // command before anything is programmed.
        if (const LinkStatus read = ReadLockFuse(host.link().port(), held); !read) {
            if (read.noAnswer())
                ShowNoAnswer(prompts, LinkTexts::CaptionReadLockFuse);
            else
                Tell(prompts, OpsTexts::ReadBitsCaption, OpsTexts::ReadBitsError,
                     MessageIcon::Warning);
            return LinkFailure(read);
        }
        // On an AT90S this fills in the held bits; the branches below then overwrite just the kind
        // being programmed.
        bits = WithReadBits(bits, held);
    }
    if (lock) {
        bits.lock1 = chosen.lock1;
        bits.lock2 = chosen.lock2;
        bits.lock3 = chosen.lock3;
    } else {
        // LockMask therefore becomes 0 for a fuse run, whatever lock bits were just read from the
        // chip.
        bits.lock1 = bits.lock2 = bits.lock3 = false; // nothing to send for them
        bits.spien = chosen.spien;
        bits.rcen = chosen.rcen;
    }
    // The boxes must be set first, since both updates below read them back from the host.
    host.setLockFuseBits(bits);
    UpdateLockMask(host);
    UpdateFuseByte(host);
    return ProgramBitsCommand(host);
}
