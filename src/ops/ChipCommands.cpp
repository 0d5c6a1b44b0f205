#include "ChipCommands.h"

#include "ChipTable.h"
#include "LinkTexts.h"
#include "OpsTexts.h"
#include "PortLink.h"
#include "Prompts.h"
#include "Protocol.h"
#include "ReadChipMemory.h"
#include "THexDump.h"
#include "TMainForm.h"
#include "TReadForm.h"
#include "TWriteForm.h"
#include "VoltageRules.h"
#include "WriteChipMemory.h"

#include <QCheckBox>
#include <QComboBox>

#include <algorithm>
#include <span>

namespace {

constexpr int ImageSize = 32768; // Buffer indexes 0..32767 hold an image

MessageAnswer say(Prompts& prompts, const std::string& caption, const std::string& text,
                  MessageIcon icon, MessageButtons buttons = MessageButtons::Ok) {
    MessageRequest message;
    message.caption = caption;
    message.text = text;
    message.icon = icon;
    message.buttons = buttons;
    return prompts.showMessage(message);
}

bool askYes(Prompts& prompts, const std::string& caption, const std::string& text,
            MessageIcon icon) {
    return say(prompts, caption, text, icon, MessageButtons::YesNo) == MessageAnswer::Yes;
}

template <typename T> T* control(TMainForm& form, const char* name) {
    return form.findChild<T*>(QString::fromUtf8(name));
}

bool ticked(TMainForm& form, const char* name) {
    const QCheckBox* box = control<QCheckBox>(form, name);
    return box && box->isChecked();
}

// The chip list's item index: the chip type the device is told.
int chipListIndex(TMainForm& form) {
    const QComboBox* list = form.chipControls().cbChipName;
    return list ? list->currentIndex() : form.state().CurrentChip;
}

// The chip list's text for CurrentChip.
std::string currentChipName(TMainForm& form) {
    const QComboBox* list = form.chipControls().cbChipName;
    const int chip = form.state().CurrentChip;
    if (list && chip >= 0 && chip < list->count())
        return list->itemText(chip).toStdString();
    return chip >= 0 && chip < ChipCount ? std::string(ChipTable[static_cast<size_t>(chip)].Name)
                                         : std::string();
}

// The AT90S chips are the ones with EEPROM; only they have fuse bits.
bool currentIsAt90s(const ProgramState& state) {
    const int chip = state.CurrentChip;
    return chip >= 0 && chip < ChipCount && ChipTable[static_cast<size_t>(chip)].HasEeprom;
}

bool allFF(const IdBuffer& id) {
    return id[1] == 0xFF && id[2] == 0xFF && id[3] == 0xFF;
}

// Identification picked a chip: select it quietly, then let the window follow the choice.
void selectIdentified(TMainForm& form, const IdBuffer& id) {
    form.FillIdReport(id, false);
    form.cbChipNameChange();
}

void setMarks(THexDump& view, int count) {
    std::fill_n(view.Marks.begin(), std::clamp(count, 0, ImageSize), uint8_t{1});
}

std::span<uint8_t> image(THexDump& view) {
    return {view.Buffer.data(), ImageSize};
}

} // namespace

ChipCommands::ChipCommands() : m_scratch(ImageSize) {}
ChipCommands::~ChipCommands() = default;

TReadForm& ChipCommands::readForm() {
    if (!m_readForm)
        m_readForm = std::make_unique<TReadForm>();
    return *m_readForm;
}

TWriteForm& ChipCommands::writeForm() {
    if (!m_writeForm)
        m_writeForm = std::make_unique<TWriteForm>();
    return *m_writeForm;
}

void ChipCommands::tbReadChipClick(TMainForm& form) {
    readChip(form);
}

ChipCommands::ReadEnd ChipCommands::readChip(TMainForm& form) {
    ProgramState& state = form.state();
    Prompts& prompts = form.prompts();
    SerialPort* port = form.link().port();
    bool abort = false;
    state.NoResponse = false;

    if (ticked(form, "cbAuto")) {
        IdBuffer id{};
        const bool read = ReadSignature(port, state, id);
        if (read && id[1] != 0xFF && id[2] != 0xFF) {
            selectIdentified(form, id);
        } else if (state.NoResponse) {
            ShowNoAnswer(prompts, LinkTexts::CaptionReadSignature);
            return ReadEnd::Ran;
        } else if (!askYes(prompts, OpsTexts::ReadSignatureCaption, OpsTexts::CannotReadId,
                           MessageIcon::Warning)) {
            return ReadEnd::Ran;
        }
    }

    // An AT89C has no EEPROM: say so before anything goes to the device.
    const bool eepromTab = form.eepromTabSelected();
    const int chip = state.CurrentChip;
    if (eepromTab && chip >= 0 && chip < ChipCount && MemorySize(chip, mkEeprom) == 0) {
        say(prompts, OpsTexts::ReadEepromCaption,
            LinkTexts::NoMemoryPrefix + currentChipName(form) + LinkTexts::NoEepromSuffix,
            MessageIcon::Warning);
        return ReadEnd::Stopped;
    }

    if (!SetChipType(port, state, chipListIndex(form)))
        abort = true;
    if (state.NoResponse) {
        ShowNoAnswer(prompts, LinkTexts::CaptionSetChipType);
        return ReadEnd::Ran;
    }

    THexDump* flash = form.FlashView();
    THexDump* eeprom = form.EepromView();
    if (!flash || !eeprom)
        return ReadEnd::Stopped;
    if (!abort) {
        THexDump& view = eepromTab ? *eeprom : *flash;
        const MemoryKind kind = eepromTab ? mkEeprom : mkFlash;
        const ReadResult result = ReadChipMemory(port, state, image(view), kind, readForm());
        if (result.outcome == ReadResult::NotStarted) {
            // The engine found nothing to read and sent nothing; nothing after this may
            // pretend a read took place.
            say(prompts,
                eepromTab ? OpsTexts::ReadEepromCaption
                          : OpsTexts::ReadChipCaptionPrefix + currentChipName(form),
                result.message, MessageIcon::Warning);
            return ReadEnd::Stopped;
        }
        if (eepromTab) {
            if (result.ok()) {
                setMarks(*eeprom, eeprom->MaxAdres());
                eeprom->repaint();
            } else {
                say(prompts, OpsTexts::ReadEepromCaption,
                    OpsTexts::ReadEepromError + std::to_string(state.FailAddress),
                    MessageIcon::Warning);
            }
        } else if (!result.ok()) {
            abort = true;
        }
    }

    if (abort) {
        say(prompts, OpsTexts::ReadChipCaptionPrefix + currentChipName(form),
            OpsTexts::ReadChipError, MessageIcon::Warning);
        return ReadEnd::Ran;
    }

    setMarks(*flash, ImageSize);
    flash->repaint();
    state.FlashFileName.clear();
    form.setWindowTitle(QString::fromUtf8(OpsTexts::MainCaption));
    return ReadEnd::Ran;
}

void ChipCommands::tbCompareClick(TMainForm& form) {
    THexDump* flash = form.FlashView();
    THexDump* eeprom = form.EepromView();
    if (!flash || !eeprom)
        return;
    const bool eepromTab = form.eepromTabSelected();
    THexDump& view = eepromTab ? *eeprom : *flash;
    // The whole image is saved: the identification inside the read may give the EEPROM view
    // a larger size, and every byte compared must have been saved.
    std::copy_n(view.Buffer.begin(), ImageSize, m_scratch.begin());

    if (readChip(form) == ReadEnd::Stopped)
        return;

    const int count = eepromTab ? std::clamp(view.MaxAdres(), 0, ImageSize) : ImageSize;

    // Only what actually arrived can differ; the user's data goes back on screen.
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<size_t>(i);
        if (m_scratch[at] != view.Buffer[at])
            view.Marks[at] = 0;
        view.Buffer[at] = m_scratch[at];
    }
    view.repaint();
}

void ChipCommands::N16Click(TMainForm& form) {
    ProgramState& state = form.state();
    Prompts& prompts = form.prompts();
    IdBuffer id{};
    if (!ReadSignature(form.link().port(), state, id)) {
        if (state.NoResponse)
            ShowNoAnswer(prompts, LinkTexts::CaptionReadSignature);
        else
            say(prompts, OpsTexts::ReadSignatureCaption, OpsTexts::ReadSignatureError,
                MessageIcon::Warning);
        return;
    }
    if (currentIsAt90s(state) && (id[2] == 0x90 || id[2] == 0x91))
        btReadFuseAndLockClick(form);
    form.FillIdReport(id, true);
    form.cbChipNameChange();
}

void ChipCommands::tbChipWriteClick(TMainForm& form) {
    ProgramState& state = form.state();
    Prompts& prompts = form.prompts();
    SerialPort* port = form.link().port();
    bool abort = false;
    state.NoResponse = false;

    if (ticked(form, "cbAuto")) {
        IdBuffer id{};
        if (!ReadSignature(port, state, id))
            abort = true;
        if (state.NoResponse) {
            ShowNoAnswer(prompts, LinkTexts::CaptionProgramChip);
            return;
        }
        if (!abort && allFF(id))
            abort = true;
        if (!abort)
            selectIdentified(form, id);
        else if (!askYes(prompts, OpsTexts::MessageCaption, OpsTexts::CannotReadId,
                         MessageIcon::Warning))
            return;
    }

    if (!SetChipType(port, state, chipListIndex(form))) {
        if (state.NoResponse)
            ShowNoAnswer(prompts, LinkTexts::CaptionProgramChip);
        else
            say(prompts, OpsTexts::ProgramChipCaption, OpsTexts::SetChipTypeError,
                MessageIcon::Warning);
        return;
    }

    // Programming can only clear bits: going on over a chip that was not erased would
    // leave a mix of old and new data with nothing to tell the user.
    if (state.EraseBeforeWrite && !EraseChip(port, state)) {
        say(prompts, OpsTexts::MessageCaption, OpsTexts::EraseError, MessageIcon::Warning);
        return;
    }

    THexDump* flash = form.FlashView();
    THexDump* eeprom = form.EepromView();
    if (!flash || !eeprom)
        return;
    const QCheckBox* both = control<QCheckBox>(form, "cbEEPROM");
    const bool bothMemories = both && both->isChecked() && both->isEnabled();
    const bool eepromTab = form.eepromTabSelected();

    if (eepromTab || bothMemories) {
        if (!WriteChipMemory(port, state, image(*eeprom), mkEeprom, writeForm()))
            say(prompts, OpsTexts::ProgramEepromCaption,
                OpsTexts::ProgramEepromError + std::to_string(state.FailAddress),
                MessageIcon::Warning);
    }
    if (!eepromTab || bothMemories) {
        if (!WriteChipMemory(port, state, image(*flash), mkFlash, writeForm()))
            say(prompts, OpsTexts::ProgramFlashCaption,
                OpsTexts::ProgramFlashError + std::to_string(state.FailAddress),
                MessageIcon::Warning);
    }
}

void ChipCommands::mnEraseClick(TMainForm& form) {
    ProgramState& state = form.state();
    Prompts& prompts = form.prompts();
    SerialPort* port = form.link().port();
    if (!askYes(prompts, OpsTexts::EraseConfirmCaption, OpsTexts::EraseConfirm,
                MessageIcon::Information))
        return;

    IdBuffer id{};
    const bool read = ReadSignature(port, state, id);
    if (!read || (id[0] == 0xFF && id[1] == 0xFF)) {
        if (!askYes(prompts, OpsTexts::MessageCaption, OpsTexts::CannotReadId,
                    MessageIcon::Warning))
            return;
    } else {
        // The chip's own variant byte says which voltage it takes; the chip list stays as is.
        state.ProgVoltage = VoltageForVariant(id[3]);
    }

    if (!SetChipType(port, state, chipListIndex(form)) || !EraseChip(port, state))
        say(prompts, OpsTexts::MessageCaption, OpsTexts::EraseError, MessageIcon::Warning);

    if (state.ReadAfterErase)
        readChip(form);
}

void ChipCommands::cbLock1Click(TMainForm& form) {
    uint8_t mask = 0;
    if (ticked(form, "cbLock1"))
        mask |= 1u;
    if (ticked(form, "cbLock2"))
        mask |= 2u;
    if (ticked(form, "cbLock3"))
        mask |= 4u;
    form.state().LockMask = mask;
}

void ChipCommands::cbSPIENClick(TMainForm& form) {
    uint8_t fuse = form.state().FuseByte;
    fuse = ticked(form, "cbSPIEN") ? (fuse & ~0x20u) : (fuse | 0x20u);
    fuse = ticked(form, "cbRCEN") ? (fuse & ~0x01u) : (fuse | 0x01u);
    form.state().FuseByte = fuse;
}

void ChipCommands::btLockBitsClick(TMainForm& form) {
    ProgramState& state = form.state();
    Prompts& prompts = form.prompts();
    SerialPort* port = form.link().port();

    const bool typeSet = SetChipType(port, state, chipListIndex(form));
    if (state.NoResponse) {
        ShowNoAnswer(prompts, LinkTexts::CaptionProgramConfig);
        return;
    }
    if (!typeSet) {
        say(prompts, OpsTexts::ConfigBitsCaption, OpsTexts::ConfigBitsError, MessageIcon::None);
        return;
    }
    const bool at90s = currentIsAt90s(state);
    if (at90s && !WriteFuse(port, state))
        say(prompts, OpsTexts::ConfigBitsCaption, OpsTexts::ConfigBitsError, MessageIcon::None);

    const bool locked = WriteLockBits(port, state, at90s);
    if (state.NoResponse) {
        ShowNoAnswer(prompts, LinkTexts::CaptionProgramLock);
        return;
    }
    if (!locked)
        say(prompts, OpsTexts::LockBitsCaption, OpsTexts::LockBitsError, MessageIcon::None);
}

void ChipCommands::btReadFuseAndLockClick(TMainForm& form) {
    ProgramState& state = form.state();
    Prompts& prompts = form.prompts();
    SerialPort* port = form.link().port();
    bool abort = false;

    if (ticked(form, "cbAuto")) {
        IdBuffer id{};
        if (!ReadSignature(port, state, id))
            abort = true;
        if (state.NoResponse) {
            ShowNoAnswer(prompts, LinkTexts::CaptionReadLockFuse);
            return;
        }
        if (!abort && allFF(id))
            abort = true;
        if (!abort)
            selectIdentified(form, id);
        else if (askYes(prompts, OpsTexts::MessageCaption, OpsTexts::CannotReadId,
                        MessageIcon::Warning))
            abort = false;
    }

    if (abort || !currentIsAt90s(state)) {
        say(prompts, OpsTexts::MessageCaption,
            OpsTexts::CannotReadBits1 + currentChipName(form) + OpsTexts::CannotReadBits2 + "\r\n" +
                OpsTexts::CannotReadBits3,
            MessageIcon::None);
        return;
    }

    uint8_t bits = 0;
    const bool read = ReadLockFuse(port, state, bits);
    if (read) {
        // Setting a box runs its click handler, which keeps LockMask and FuseByte.
        const struct {
            const char* name;
            int bit;
        } boxes[] = {{"cbLock1", 7}, {"cbLock2", 6}, {"cbSPIEN", 5}, {"cbRCEN", 0}};
        for (const auto& box : boxes)
            if (QCheckBox* check = control<QCheckBox>(form, box.name))
                check->setChecked(((bits >> box.bit) & 1u) == 0);
    }
    if (state.NoResponse)
        ShowNoAnswer(prompts, LinkTexts::CaptionReadLockFuse);
    else if (!read)
        say(prompts, OpsTexts::ReadBitsCaption, OpsTexts::ReadBitsError, MessageIcon::None);
}
