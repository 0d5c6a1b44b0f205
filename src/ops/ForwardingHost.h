#pragma once

#include "ops/CommandHost.h"

// A host that hands every call to another one; a subclass changes what it must. A production
// run uses one so the commands after its identification do not identify again, the window's
// conveyor one that shows no box.
class ForwardingHost : public CommandHost {
public:
    explicit ForwardingHost(CommandHost& host) : m_host(host) {}

    ProgramState& state() override { return m_host.state(); }
    Prompts& prompts() override { return m_host.prompts(); }
    PortLink& link() override { return m_host.link(); }
    MemoryImage& image(MemoryKind memory) override { return m_host.image(memory); }
    bool writeImage(MemoryKind memory, int address, std::span<const uint8_t> bytes) override {
        return m_host.writeImage(memory, address, bytes);
    }
    MemoryKind shownMemory() const override { return m_host.shownMemory(); }
    bool autoIdentify() const override { return m_host.autoIdentify(); }
    bool programBoth() const override { return m_host.programBoth(); }
    int selectedChip() const override { return m_host.selectedChip(); }
    LockFuseBits lockFuseBits() const override { return m_host.lockFuseBits(); }
    void setLockFuseBits(const LockFuseBits& bits) override { m_host.setLockFuseBits(bits); }
    bool chipIdentified(const IdBuffer& id, bool showReport) override {
        return m_host.chipIdentified(id, showReport);
    }
    std::optional<DeclineReason> declineReason() const override { return m_host.declineReason(); }
    void voltageChanged() override { m_host.voltageChanged(); }
    void setCaptionFile(const std::string& fileName) override { m_host.setCaptionFile(fileName); }
    TransferProgress& progress(Transfer kind) override { return m_host.progress(kind); }
    FileDialogs& fileDialogs() override { return m_host.fileDialogs(); }
    void recentFilesChanged() override { m_host.recentFilesChanged(); }
    bool verifyAfterProgram() const override { return m_host.verifyAfterProgram(); }
    void showStatus(const std::string& text) override { m_host.showStatus(text); }

private:
    CommandHost& m_host;
};
