/*
 * Runs ProgramCommand on a wrapper around the caller's host, so that its message boxes,
 * programming progress and status texts can be noted on their way to the real ones. The watchers
 * pass each call on and keep just a flag or a count, which ProgramCommandOutcome reads once the
 * command has returned. They hold references, so the real host must outlive the run.
 */
#include "ProgramOutcomeShim.h"

#include "ChipCommands.h"
#include "CommandHost.h"
#include "OpsTexts.h"
#include "Prompts.h"
#include "TransferProgress.h"

#include <string>

namespace {

class WatchedPrompts : public Prompts {
public:
    explicit WatchedPrompts(Prompts& real) : m_real(real) {}
    MessageAnswer showMessage(const MessageRequest& request) override {
        // Only a box with a lone OK button and an icon other than Information counts as a warning;
        // a question with other buttons does not. Nothing clears the flag, so one warning decides
        // the run.
        if (request.buttons == MessageButtons::Ok && request.icon != MessageIcon::Information)
            warned = true;
        return m_real.showMessage(request);
    }
    std::optional<FileDialogResult> openFile(const FileDialogRequest& r) override {
        return m_real.openFile(r);
    }
    std::optional<FileDialogResult> saveFile(const FileDialogRequest& r) override {
        return m_real.saveFile(r);
    }
    std::optional<FontChoice> chooseFont(const FontChoice& c) override {
        return m_real.chooseFont(c);
    }
    bool warned = false;

private:
    Prompts& m_real;
};

class WatchedProgress : public TransferProgress {
public:
    explicit WatchedProgress(TransferProgress& real) : m_real(real) {}
    void show(const std::string& label, int from, int to) override {
        // Stays set after hide(), because the outcome is judged when the progress display may
        // already be gone.
        shown = true;
        m_real.show(label, from, to);
    }
    void pumpEvents() override { m_real.pumpEvents(); }
    void setPosition(int at) override { m_real.setPosition(at); }
    void keepAlive() override { m_real.keepAlive(); }
    void hide() override { m_real.hide(); }
    bool cancelRequested() const override { return m_real.cancelRequested(); }
    bool shown = false;

private:
    TransferProgress& m_real;
};

// The window, with its prompts, programming progress and status line watched.
class WatchedHost : public CommandHost {
public:
    explicit WatchedHost(CommandHost& real)
        : m_prompts(real.prompts()), m_program(real.progress(Transfer::Program)), m_real(real) {}

    ProgramState& state() override { return m_real.state(); }
    Prompts& prompts() override { return m_prompts; }
    PortLink& link() override { return m_real.link(); }
    MemoryImage* image(MemoryKind memory) override { return m_real.image(memory); }
    MemoryKind shownMemory() const override { return m_real.shownMemory(); }
    bool autoIdentify() const override { return m_real.autoIdentify(); }
    bool programBoth() const override { return m_real.programBoth(); }
    int selectedChip() const override { return m_real.selectedChip(); }
    LockFuseBits lockFuseBits() const override { return m_real.lockFuseBits(); }
    void setLockFuseBits(const LockFuseBits& bits) override { m_real.setLockFuseBits(bits); }
    bool chipIdentified(const IdBuffer& id, bool showReport) override {
        return m_real.chipIdentified(id, showReport);
    }
    void voltageChanged() override { m_real.voltageChanged(); }
    void setCaptionFile(const std::string& fileName) override { m_real.setCaptionFile(fileName); }
    TransferProgress& progress(Transfer kind) override {
        // Other kinds of transfer go straight to the real host, so showing their progress does not
        // count as programming.
        return kind == Transfer::Program ? m_program : m_real.progress(kind);
    }
    FileDialogs& fileDialogs() override { return m_real.fileDialogs(); }
    void recentFilesChanged() override { m_real.recentFilesChanged(); }
    bool verifyAfterProgram() const override { return m_real.verifyAfterProgram(); }
    void showStatus(const std::string& text) override {
        // rfind from position 0 matches only at the start of the text, so whatever follows the
        // prefix may vary.
        if (text.rfind(OpsTexts::VerifyPassedPrefix, 0) == 0)
            ++verifiedPasses;
        m_real.showStatus(text);
    }

    int verifiedPasses = 0;
    WatchedPrompts m_prompts;
    WatchedProgress m_program;

private:
    CommandHost& m_real;
};

} // namespace

CommandOutcome ProgramCommandOutcome(CommandHost& host) {
    WatchedHost watched(host);
    ProgramCommand(watched);
    // With verification on, a transfer shown without warnings but with verifiedPasses at 0 gives
    // DeviceError; with it off, the same run gives Ok. A command that returns before showing the
    // programming progress also ends as DeviceError, even if no box appeared.
    const bool passed = watched.m_program.shown && !watched.m_prompts.warned &&
                        (!host.verifyAfterProgram() || watched.verifiedPasses > 0);
    return passed ? CommandOutcome::Ok() : CommandOutcome::Of(CommandOutcome::Kind::DeviceError);
}
