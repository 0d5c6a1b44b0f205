#include "SimOptions.h"

#include "ChipTable.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// Well past any adapter's timer (at most 255 ms), and short of the PC's read time-out.
constexpr uint64_t MaxLatencyMs = 500;

// A whole-string number: decimal, or hexadecimal with 0x.
std::optional<uint64_t> parseNumber(const std::string& text) {
    if (text.empty() || text[0] == '-' || text[0] == '+' || text[0] == ' ')
        return std::nullopt;
    errno = 0;
    char* end = nullptr;
    unsigned long long value = std::strtoull(text.c_str(), &end, 0);
    if (errno != 0 || *end != '\0')
        return std::nullopt;
    return value;
}

// Splits "a:b=c" into its numbers, checking that the separators are exactly `shape`
// (e.g. ":=" for that example).
std::optional<std::vector<uint64_t>> parseFields(const std::string& text,
                                                 const std::string& shape) {
    std::vector<uint64_t> numbers;
    std::string separators;
    std::string field;
    auto flush = [&]() {
        std::optional<uint64_t> value = parseNumber(field);
        if (!value)
            return false;
        numbers.push_back(*value);
        field.clear();
        return true;
    };
    for (char c : text) {
        if (c == ':' || c == '=') {
            if (!flush())
                return std::nullopt;
            separators += c;
        } else {
            field += c;
        }
    }
    if (!flush() || separators != shape)
        return std::nullopt;
    return numbers;
}

std::optional<std::vector<uint8_t>> readImage(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    std::vector<uint8_t> image((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
    if (file.bad()) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    return image;
}

std::optional<std::array<uint8_t, 3>> parseSignature(const std::string& text) {
    std::istringstream in(text);
    std::array<uint8_t, 3> signature{};
    std::string word;
    std::size_t count = 0;
    while (in >> word) {
        if (count == signature.size() || word.size() > 2)
            return std::nullopt;
        std::optional<uint64_t> value = parseNumber("0x" + word);
        if (!value)
            return std::nullopt;
        signature[count++] = static_cast<uint8_t>(*value);
    }
    if (count != signature.size())
        return std::nullopt;
    return signature;
}

} // namespace

bool ParseFault(const std::string& description, DeviceFaults& faults, std::string& error) {
    const std::size_t colon = description.find(':');
    const std::string kind = description.substr(0, colon);
    const std::string rest =
        colon == std::string::npos ? std::string() : description.substr(colon + 1);

    struct Form {
        const char* kind;
        const char* shape;
        // Per field: 'b' a byte value, 'n' a received-byte number (from 1), 'i' a count or index.
        const char* fields;
    };
    static constexpr Form forms[] = {
        {"silent-from", "", "n"},       {"hangup-after", "", "n"},      {"wrong-echo", "=", "bb"},
        {"wrong-answer", ":=", "nib"},  {"short-answer", ":", "ni"},    {"late", "", "n"},
        {"short-block", ":", "ii"},     {"bad-block", "=", "ib"},       {"wrong-ready", "=", "ib"},
        {"wrong-ack", "=", "ib"},       {"stuck-cell", "", "i"},        {"and-cell", "=", "ib"},
        {"stuck-eeprom-cell", "", "i"}, {"and-eeprom-cell", "=", "ib"},
    };
    const Form* form = nullptr;
    for (const Form& candidate : forms) {
        if (kind == candidate.kind)
            form = &candidate;
    }
    if (!form) {
        error = "unknown fault \"" + description + "\"";
        return false;
    }
    std::optional<std::vector<uint64_t>> v = parseFields(rest, form->shape);
    bool inRange = v.has_value();
    for (std::size_t i = 0; inRange && i < v->size(); ++i) {
        const char type = form->fields[i];
        const uint64_t value = (*v)[i];
        inRange = (type == 'b' && value <= 0xFF) || (type == 'n' && value >= 1) ||
                  (type == 'i' && value <= 0x7FFFFFFF);
    }
    if (!inRange) {
        error = "bad numbers in fault \"" + description + "\" (see --help)";
        return false;
    }
    const std::vector<uint64_t>& n = *v;
    auto byte = [](uint64_t value) { return static_cast<uint8_t>(value); };
    auto index = [](uint64_t value) { return static_cast<int>(value); };
    const std::string k = form->kind;
    if (k == "silent-from")
        faults.silentFrom = n[0];
    else if (k == "hangup-after")
        faults.hangUpAfter = n[0];
    else if (k == "wrong-echo")
        faults.wrongEcho = DeviceFaults::WrongEcho{byte(n[0]), byte(n[1])};
    else if (k == "wrong-answer")
        faults.wrongAnswer =
            DeviceFaults::WrongAnswer{n[0], static_cast<std::size_t>(n[1]), byte(n[2])};
    else if (k == "short-answer")
        faults.shortAnswer = DeviceFaults::ShortAnswer{n[0], static_cast<std::size_t>(n[1])};
    else if (k == "late")
        faults.lateAnswer = n[0];
    else if (k == "short-block")
        faults.shortBlock = DeviceFaults::ShortBlock{index(n[0]), static_cast<std::size_t>(n[1])};
    else if (k == "bad-block")
        faults.badBlock = DeviceFaults::BadBlock{index(n[0]), byte(n[1])};
    else if (k == "wrong-ready")
        faults.wrongReady = DeviceFaults::WrongReady{index(n[0]), byte(n[1])};
    else if (k == "wrong-ack")
        faults.wrongAck = DeviceFaults::WrongAck{index(n[0]), byte(n[1])};
    else if (k == "stuck-cell" || k == "stuck-eeprom-cell")
        faults.badCell = DeviceFaults::BadCell{k == "stuck-eeprom-cell", index(n[0]), std::nullopt};
    else if (k == "and-cell" || k == "and-eeprom-cell")
        faults.badCell = DeviceFaults::BadCell{k == "and-eeprom-cell", index(n[0]), byte(n[1])};
    return true;
}

SimOptionsResult ParseSimOptions(const std::vector<std::string>& args) {
    SimOptions options;
    options.device.chip = FindChip("AT89C2051");
    auto fail = [](std::string error) { return SimOptionsResult{std::nullopt, std::move(error)}; };

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--help" || option == "-h") {
            options.help = true;
            continue;
        }
        if (option == "--pace") {
            options.server.pace = true;
            continue;
        }
        static const char* const withValue[] = {"--chip",      "--flash", "--eeprom", "--adapter",
                                                "--signature", "--fault", "--trace",  "--latency"};
        bool known = false;
        for (const char* name : withValue)
            known = known || option == name;
        if (!known)
            return fail("unknown option " + option);
        if (i + 1 == args.size())
            return fail(option + " needs a value");
        const std::string& value = args[++i];
        std::string error;

        if (option == "--chip") {
            options.device.chip = FindChip(value);
            if (options.device.chip < 0) {
                std::string names;
                for (const TChip& chip : ChipTable)
                    names += std::string(names.empty() ? "" : ", ") + std::string(chip.Name);
                return fail("unknown chip " + value + "; the catalogue has " + names);
            }
        } else if (option == "--flash" || option == "--eeprom") {
            std::optional<std::vector<uint8_t>> image = readImage(value, error);
            if (!image)
                return fail(error);
            (option == "--flash" ? options.device.flash : options.device.eeprom) =
                std::move(*image);
        } else if (option == "--adapter") {
            std::optional<uint64_t> adapter = parseNumber(value);
            if (!adapter || *adapter > 0xFF)
                return fail("--adapter takes a byte value: 1 installed, 0 not");
            options.device.adapter = static_cast<uint8_t>(*adapter);
        } else if (option == "--signature") {
            options.device.signature = parseSignature(value);
            if (!options.device.signature)
                return fail("--signature takes three hexadecimal bytes, e.g. \"1E 21 00\"");
        } else if (option == "--fault") {
            if (!ParseFault(value, options.device.faults, error))
                return fail(error);
        } else if (option == "--trace") {
            options.server.traceFile = value;
        } else if (option == "--latency") {
            std::optional<uint64_t> latency = parseNumber(value);
            if (!latency || *latency > MaxLatencyMs)
                return fail("--latency takes milliseconds from 0 to " +
                            std::to_string(MaxLatencyMs));
            options.server.latencyMs = static_cast<int>(*latency);
        }
    }
    return {std::move(options), {}};
}

std::string SimUsage() {
    std::string chips;
    for (const TChip& chip : ChipTable)
        chips += std::string(chips.empty() ? "" : ", ") + std::string(chip.Name);
    return "Usage: tarnix-sim [OPTION]...\n"
           "Simulates the programmer with a chip in its socket on a pseudo-terminal. The first\n"
           "line of output is the device to use as the serial port (e.g. TARNIX_COM1=<path>);\n"
           "the simulator then serves until it is stopped (Ctrl+C or SIGTERM).\n"
           "\n"
           "  --chip NAME        chip in the socket (default AT89C2051): " +
           chips +
           "\n"
           "  --flash FILE       raw binary image the Flash starts with (default blank, 0xFF)\n"
           "  --eeprom FILE      raw binary image the EEPROM starts with\n"
           "  --adapter 0|1      adapter byte the programmer reports (default 1, installed)\n"
           "  --signature \"1E 21 00\"  signature bytes instead of the chip's own\n"
           "  --pace             deliver bytes at 19200 baud line timing\n"
           "  --latency MS       hold every answer MS milliseconds before it goes on the line,\n"
           "                     as a USB adapter's latency timer does (16 is common, 1 when\n"
           "                     the port asks for low latency); with --pace on top of the\n"
           "                     line time\n"
           "  --fault FAULT      misbehave; may be given more than once (see below)\n"
           "  --trace FILE       write one line per byte: \"in XX\" from the PC, \"out XX\" to it\n"
           "  --help             show this text\n"
           "\n"
           "Faults. N counts the bytes the device receives from the PC, from 1; blocks count\n"
           "from 0 within each read, addresses from 0 within each programming run. Numbers are\n"
           "decimal or hexadecimal with 0x.\n"
           "  silent-from:N          dead from received byte N on (1: never answers)\n"
           "  hangup-after:N         the line hangs up when byte N arrives\n"
           "  late:N                 the answer to byte N comes only after the read time-out\n"
           "  wrong-echo:CMD=VALUE   command CMD is echoed as VALUE\n"
           "  wrong-answer:N:I=VALUE byte I (from 0) of the answer to byte N is VALUE\n"
           "  short-answer:N:LEN     only the first LEN bytes of the answer to byte N\n"
           "  short-block:B:LEN      read block B delivers only LEN of its 33 bytes\n"
           "  bad-block:B=HEADER     read block B starts with HEADER instead of 0x04\n"
           "  wrong-ready:A=VALUE    the ready code before address A is VALUE (A = size: the\n"
           "                         closing ready code)\n"
           "  wrong-ack:A=VALUE      the acknowledge of address A is VALUE\n"
           "  stuck-cell:A           Flash address A stays 0xFF when programmed (acknowledged)\n"
           "  and-cell:A=MASK        Flash address A stores the byte ANDed with MASK\n"
           "  stuck-eeprom-cell:A, and-eeprom-cell:A=MASK  the same in the EEPROM\n"
           "\n"
           "Example: tarnix-sim --chip AT89C4051 --fault late:1 --trace /tmp/line.txt\n";
}
