// tarnix-port-check PORT CHIP FLASH_NOW NEW_FLASH: runs an identification, a read and a
// programming run through the system's serial layer, the way the program does, and checks each
// against what a simulated programmer holds: the chip it reports must be CHIP, the Flash read
// must equal the raw image FLASH_NOW, and after an erase and programming NEW_FLASH the Flash
// must read back as NEW_FLASH, and the programmer must answer again at the end. Made for the
// Windows build under Wine, where the Win32 port opens a COM port that leads to tarnix-sim; it runs
// the same on POSIX.

#include "chip/ChipTable.h"
#include "chip/ProgramState.h"
#include "link/Protocol.h"
#include "link/ReadChipMemory.h"
#include "link/WriteChipMemory.h"
#include "ops/ChipSelection.h"
#include "platform/SystemPortOpener.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// Engine buffers are as large as the biggest chip's memory plus one byte.
constexpr std::size_t BufferSize = 32769;

std::optional<std::vector<uint8_t>> ReadImage(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

// The first address where the memory differs from the image (0xFF past its end), or -1.
int FirstDifference(const std::vector<uint8_t>& memory, const std::vector<uint8_t>& image,
                    int size) {
    for (int a = 0; a < size; ++a) {
        const auto at = static_cast<std::size_t>(a);
        const uint8_t expected = at < image.size() ? image[at] : 0xFF;
        if (memory[at] != expected)
            return a;
    }
    return -1;
}

class Checks {
public:
    void report(const std::string& what, bool ok, const std::string& detail = {}) {
        std::printf("%s: %s%s%s\n", ok ? "ok" : "FAILED", what.c_str(), detail.empty() ? "" : ": ",
                    detail.c_str());
        (ok ? m_passed : m_failed) += 1;
    }
    int finish() const {
        std::printf("port check: %d passed, %d failed\n", m_passed, m_failed);
        return m_failed == 0 ? 0 : 1;
    }

private:
    int m_passed = 0;
    int m_failed = 0;
};

bool ReadFlashAndCompare(Checks& checks, SerialPort* port, ProgramState& state,
                         const std::vector<uint8_t>& image, const std::string& what) {
    std::vector<uint8_t> memory(BufferSize, 0x00);
    NullProgress progress;
    const ReadResult read = ReadChipMemory(port, state, memory, mkFlash, progress);
    if (!read.ok()) {
        checks.report(what, false, "the read stopped at address " + std::to_string(read.address));
        return false;
    }
    const int difference = FirstDifference(memory, image, MemorySize(state.CurrentChip, mkFlash));
    char detail[64] = "";
    if (difference >= 0)
        std::snprintf(detail, sizeof detail, "first difference at %04X", difference);
    checks.report(what, difference < 0, detail);
    return difference < 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "Usage: tarnix-port-check PORT CHIP FLASH_NOW NEW_FLASH\n");
        return 2;
    }
    const std::string portName = argv[1];
    const std::string chipName = argv[2];
    const std::optional<std::vector<uint8_t>> flashNow = ReadImage(argv[3]);
    const std::optional<std::vector<uint8_t>> newFlash = ReadImage(argv[4]);
    if (!flashNow || !newFlash) {
        std::fprintf(stderr, "tarnix-port-check: cannot read %s\n", !flashNow ? argv[3] : argv[4]);
        return 2;
    }

    Checks checks;
    SystemPortOpener opener;
    PortOpenResult opened = opener.open(portName);
    checks.report("open " + portName + " (" + opened.devicePath + ")", opened.port != nullptr,
                  opened.error);
    if (!opened.port)
        return checks.finish();
    checks.report("line settings", opened.port->configure());

#ifndef _WIN32
    // Held exclusively, as the program relies on: a second open must fail. Windows holds a
    // COM port exclusively by itself, but Wine's COM ports are plain files that it lets
    // open twice, so the check would test Wine rather than the program.
    checks.report("second open refused", opener.open(portName).port == nullptr);
#endif

    ProgramState state;
    IdBuffer id{};
    const bool answered = ReadSignature(opened.port.get(), id).ok();
    const int row = answered ? ApplyIdentification(state, -1, true, id) : -1;
    const std::string reported = row >= 0 ? std::string(ChipTable[row].Name) : "none";
    checks.report("identification", answered && reported == chipName,
                  "the programmer reports " + reported);
    if (row < 0)
        return checks.finish();

    ReadFlashAndCompare(checks, opened.port.get(), state, *flashNow, "read of the Flash");

    checks.report("erase", EraseChip(opened.port.get(), state.ProgVoltage).ok());
    std::vector<uint8_t> buffer(BufferSize, 0xFF);
    std::copy(newFlash->begin(),
              newFlash->begin() +
                  static_cast<std::ptrdiff_t>(std::min(newFlash->size(), buffer.size())),
              buffer.begin());
    NullProgress progress;
    const WriteResult written =
        WriteChipMemory(opened.port.get(), state, buffer, mkFlash, progress);
    checks.report("programming", written.ok(),
                  written.ok() ? std::to_string(written.address) + " bytes"
                               : "failed at address " + std::to_string(written.address));
    ReadFlashAndCompare(checks, opened.port.get(), state, *newFlash, "Flash read back");
    // Answering again shows the read's closing command arrived; the line record is complete
    // when the program ends.
    IdBuffer again{};
    checks.report("identification after the runs",
                  ReadSignature(opened.port.get(), again) && again == id);
    return checks.finish();
}
