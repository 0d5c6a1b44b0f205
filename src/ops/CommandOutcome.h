#pragma once

#include <optional>
#include <string>
#include <utility>

// How a command ended. The window has already shown the user every box by then; hosts that
// report rather than show (the command line's exit code, a log row, a JSON event, the serial
// number counter) read this instead of guessing from the boxes.
struct CommandOutcome {
    enum class Kind {
        Done,          // ran to its end: `bytes` read or programmed, `verified` compared equal
        Declined,      // a question was answered no (or not at all), or the host would not go on
                       // with the chip the signature names: nothing more was sent
        NoAnswer,      // the programmer did not answer
        DeviceError,   // the programmer answered wrongly; at `address` where a transfer was on
        Stopped,       // the user stopped a transfer at `address`
        Mismatch,      // a verification or compare found `mismatches` bytes, the first at `address`
        FileError,     // a file could not be read or written: `reason`
        NotApplicable, // nothing to do for this chip (no EEPROM, no fuse bits)
        PortError,     // the port would not open
    };

    Kind kind = Kind::Done;
    int bytes = 0;
    int verified = 0;
    int address = 0;
    int mismatches = 0;
    std::string reason;
    // The chip the signature read names, where the command read one that names one.
    std::optional<int> chip;

    bool done() const { return kind == Kind::Done; }

    static CommandOutcome Ok(int bytesDone = 0) {
        CommandOutcome outcome;
        outcome.bytes = bytesDone;
        return outcome;
    }
    static CommandOutcome Of(Kind kind, int address = 0) {
        CommandOutcome outcome;
        outcome.kind = kind;
        outcome.address = address;
        return outcome;
    }
    static CommandOutcome Differing(int count, int firstAddress) {
        CommandOutcome outcome = Of(Kind::Mismatch, firstAddress);
        outcome.mismatches = count;
        return outcome;
    }
    static CommandOutcome File(std::string why) {
        CommandOutcome outcome = Of(Kind::FileError);
        outcome.reason = std::move(why);
        return outcome;
    }
};

// Why a command was declined, where it was not simply a question answered no.
enum class DeclineReason {
    AnsweredNo,    // the user (or an option) said no
    NotAnswered,   // a question no option answered (the command line without --yes, --force)
    NoChipNamed,   // the signature cannot be read and no chip was named to go on with
    UnknownChip,   // the signature names no chip the host will work with
    OtherChip,     // it names another chip than the one named
    NoSuchMemory,  // an EEPROM operation on a chip without EEPROM
    ImageTooLarge, // the image does not fit the chip
};

// The outcome's name in the programming log and the JSON events: "done", "mismatch", ...
inline const char* OutcomeName(const CommandOutcome& outcome) {
    using Kind = CommandOutcome::Kind;
    switch (outcome.kind) {
    case Kind::Done:
        return "done";
    case Kind::Declined:
        return "declined";
    case Kind::NoAnswer:
        return "no-answer";
    case Kind::DeviceError:
        return "device-error";
    case Kind::Stopped:
        return "stopped";
    case Kind::Mismatch:
        return "mismatch";
    case Kind::FileError:
        return "file-error";
    case Kind::NotApplicable:
        return "not-applicable";
    case Kind::PortError:
        return "port-error";
    }
    return "device-error";
}
