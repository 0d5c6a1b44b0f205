// Intel HEX and EEP images of the largest sizes the program handles: the text conversion on its
// own, and the load and save through a file in a private temporary folder. A HEX image is
// measured at 20480 bytes (the AT89C55's Flash) and at the full 32768-byte buffer; an EEP image
// at 128 bytes (the AT90S2313's EEPROM) and at 32768, the most an EEP file can address.
// Every byte differs from 0xFF, so nothing is trimmed. Run: build/bench/files/bench_files

#include "files/EepFile.h"
#include "files/FileResult.h"
#include "files/IntelHex.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Measures converting and moving synthetic memory images, for two text formats and four operations
// each: format, parse, save and load. Each benchmark takes its byte count from the registered
// argument and builds its input before the timed loop, so only the conversion or file call is
// measured. The save and load benchmarks share one temporary folder, but each has its own file
// name and load writes the file it reads, so any benchmark can run alone. A failing call marks the
// run as an error and leaves the loop.
std::vector<uint8_t> image(int count) {
    // One byte longer than the largest image; whatever lies past count stays 0xFF, so callers pass
    // the count along with the buffer.
    std::vector<uint8_t> bytes(32769, 0xFF);
    // The remainder by 255 keeps values in 0 to 254: i = 0 gives 7, and i = 8 gives 255, which
    // wraps to 0 instead of being stored as 0xFF.
    for (int i = 0; i < count; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<uint8_t>((i * 31 + 7) % 255);
    return bytes;
}

// A folder of our own under the system's temporary folder, removed at the end of the run.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarnix-bench-XXXXXX");
        // mkdtemp replaces the X characters in place, so pattern holds the real folder name
        // afterwards; on failure m_path stays empty.
        if (mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~TempFolder() {
        // Taking the error code keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    bool ok() const { return !m_path.empty(); }
    std::string file(const char* name) const { return (m_path / name).string(); }

private:
    std::filesystem::path m_path;
};

// The folder is created on the first call, so a run limited to the text conversions never makes
// one; it is removed when the program exits normally.
TempFolder& folder() {
    static TempFolder temp;
    return temp;
}

int size(const benchmark::State& state) {
    return static_cast<int>(state.range(0));
}

// ---- Intel HEX ----

void BM_HexFormat(benchmark::State& state) {
    const std::vector<uint8_t> bytes = image(size(state));
    // The string is created and destroyed inside the loop, so its allocation is part of the
    // measured time.
    for (auto _ : state) {
        std::string text = FormatHexText(bytes, size(state));
        benchmark::DoNotOptimize(text.data());
    }
    // The rate counts image bytes, not characters of text, so the figures for all operations and
    // both formats can be compared.
    state.SetBytesProcessed(state.iterations() * size(state));
}

void BM_HexParse(benchmark::State& state) {
    const std::string text = FormatHexText(image(size(state)), size(state));
    std::vector<uint8_t> buffer(32769, 0);
    for (auto _ : state) {
        if (!ReadHexText(text, buffer)) {
            state.SkipWithError("the text did not parse");
            // SkipWithError does not leave the loop by itself; the break is required.
            break;
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * size(state));
}

void BM_HexSave(benchmark::State& state) {
    const std::vector<uint8_t> bytes = image(size(state));
    const std::string name = folder().file("save.hex");
    for (auto _ : state) {
        const FileResult result = SaveHexFile(bytes, name, size(state));
        if (!result.ok()) {
            state.SkipWithError(("save failed: " + result.error).c_str());
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * size(state));
}

void BM_HexLoad(benchmark::State& state) {
    const std::vector<uint8_t> bytes = image(size(state));
    const std::string name = folder().file("load.hex");
    if (!SaveHexFile(bytes, name, size(state)).ok()) {
        state.SkipWithError("cannot write the file to load");
        return;
    }
    // Starts as zeros while the image starts with 7, so a load that reports success but stores
    // nothing fails the comparison below.
    std::vector<uint8_t> buffer(32769, 0);
    for (auto _ : state) {
        const FileResult result = LoadHexFile(buffer, name);
        if (!result.ok()) {
            state.SkipWithError(("load failed: " + result.error).c_str());
            break;
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    // Compared once, outside the timed loop, and only over the image: with 20480 bytes the last
    // 12289 of the buffer are not looked at.
    if (!std::equal(bytes.begin(), bytes.begin() + size(state), buffer.begin()))
        state.SkipWithError("the loaded image differs from the saved one");
    state.SetBytesProcessed(state.iterations() * size(state));
}

// ---- EEP ----

void BM_EepFormat(benchmark::State& state) {
    const std::vector<uint8_t> bytes = image(size(state));
    for (auto _ : state) {
        std::string text = FormatEepText(bytes, size(state));
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(state.iterations() * size(state));
}

void BM_EepParse(benchmark::State& state) {
    // The text is made once here, so formatting does not count towards the parse time.
    const std::string text = FormatEepText(image(size(state)), size(state));
    std::vector<uint8_t> buffer(32769, 0);
    for (auto _ : state) {
        if (!ReadEepText(text, buffer)) {
            state.SkipWithError("the text did not parse");
            break;
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * size(state));
}

void BM_EepSave(benchmark::State& state) {
    const std::vector<uint8_t> bytes = image(size(state));
    const std::string name = folder().file("save.eep");
    for (auto _ : state) {
        const FileResult result = SaveEepFile(bytes, name, size(state));
        if (!result.ok()) {
            state.SkipWithError(("save failed: " + result.error).c_str());
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * size(state));
}

void BM_EepLoad(benchmark::State& state) {
    const std::vector<uint8_t> bytes = image(size(state));
    const std::string name = folder().file("load.eep");
    if (!SaveEepFile(bytes, name, size(state)).ok()) {
        state.SkipWithError("cannot write the file to load");
        return;
    }
    std::vector<uint8_t> buffer(32769, 0);
    for (auto _ : state) {
        const FileResult result = LoadEepFile(buffer, name);
        if (!result.ok()) {
            state.SkipWithError(("load failed: " + result.error).c_str());
            break;
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    // For the 128-byte image only those 128 bytes must match.
    if (!std::equal(bytes.begin(), bytes.begin() + size(state), buffer.begin()))
        state.SkipWithError("the loaded image differs from the saved one");
    state.SetBytesProcessed(state.iterations() * size(state));
}

} // namespace

BENCHMARK(BM_HexFormat)->Arg(20480)->Arg(32768)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HexParse)->Arg(20480)->Arg(32768)->Unit(benchmark::kMicrosecond);
// File work is timed by the wall clock, since time spent waiting for the disk would not show up as
// CPU time.
BENCHMARK(BM_HexSave)->Arg(20480)->Arg(32768)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HexLoad)->Arg(20480)->Arg(32768)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EepFormat)->Arg(128)->Arg(32768)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EepParse)->Arg(128)->Arg(32768)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EepSave)->Arg(128)->Arg(32768)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EepLoad)->Arg(128)->Arg(32768)->UseRealTime()->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
