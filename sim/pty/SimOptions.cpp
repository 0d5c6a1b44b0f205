/*
 * Turns the simulator's command line into a SimOptions and writes its help text. ParseSimOptions
 * walks the arguments from left to right, and each option sets its own part of the device or
 * server options. The small parsers above it return an empty optional for text they can't read,
 * and the caller turns that into a message for the user. Fault descriptions go through ParseFault,
 * which looks the kind up in a table, checks the numbers against it and only then writes to the
 * faults. The first error ends the parse, and the options gathered so far are dropped.
 */
#include "SimOptions.h"

#include "chip/ChipTable.h"
#include "i18n/Format.h"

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
    // strtoull would skip a leading space and take a sign, and "-1" would come back as a huge
    // positive number, so these are refused first.
    if (text.empty() || text[0] == '-' || text[0] == '+' || text[0] == ' ')
        return std::nullopt;
    // strtoull sets errno on overflow but never clears it, so a value left by an earlier call
    // would look like a failure here.
    errno = 0;
    char* end = nullptr;
    unsigned long long value = std::strtoull(text.c_str(), &end, 0);
    // The end pointer shows where reading stopped: for "12ab" it is at 'a', so the text is refused
    // instead of being read as 12.
    if (errno != 0 || *end != '\0')
        return std::nullopt;
    return value;
}

// Splits "a:b=c" into its numbers, checking that the separators are exactly `shape`
// (e.g. ":=" for that example).
std::optional<std::vector<uint64_t>> parseFields(const std::string& text,
                                                 const std::string& shape) {
    std::vector<uint64_t> numbers;
    // Separators are gathered in the order met and compared once at the end. With shape ":=", the
    // text "3:1=0x1E" gives the numbers 3, 1, 30 and the separators ":=".
    std::string separators;
    std::string field;
    // Converts the characters gathered since the last separator and starts a new field. An empty
    // field fails in parseNumber, so "3::1" and "3:" are refused.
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
    // The last field has no separator after it, so it is converted here. On success there is
    // exactly one number more than there are characters in `shape`, which lets callers index the
    // result without checking its size.
    if (!flush() || separators != shape)
        return std::nullopt;
    return numbers;
}

// Reads the whole file as raw bytes. An empty file gives an empty image, not an error; `error` is
// set only when nothing is returned.
std::optional<std::vector<uint8_t>> readImage(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = Format(Text("не удалось открыть %1"), path);
        return std::nullopt;
    }
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    std::vector<uint8_t> image((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
    if (file.bad()) {
        error = Format(Text("не удалось прочитать %1"), path);
        return std::nullopt;
    }
    return image;
}

// Takes exactly three words of one or two hexadecimal digits, separated by white space: "1E 21 00"
// gives 0x1E, 0x21, 0x00.
std::optional<std::array<uint8_t, 3>> parseSignature(const std::string& text) {
    std::istringstream in(text);
    std::array<uint8_t, 3> signature{};
    std::string word;
    std::size_t count = 0;
    while (in >> word) {
        // A fourth word is refused before it could be stored past the end of the array. The
        // two-digit limit keeps each value within a byte, so the cast below loses nothing.
        if (count == signature.size() || word.size() > 2)
            return std::nullopt;
        // The prefix makes parseNumber read the word as hexadecimal, so "21" becomes 0x21 and not
        // 21.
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

// Works in three steps: find the kind in the table, check the numbers against its row, store them.
// `faults` is written only in the last step, so a refused description leaves it as it was.
bool ParseFault(const std::string& description, DeviceFaults& faults, std::string& error) {
    // Only the first colon ends the kind; later ones belong to the numbers. Without a colon the
    // whole text is the kind and `rest` is empty, which parseFields then refuses, as every kind
    // needs at least one number.
    const std::size_t colon = description.find(':');
    const std::string kind = description.substr(0, colon);
    const std::string rest =
        colon == std::string::npos ? std::string() : description.substr(colon + 1);

    // One row per kind of fault. `fields` must have one letter more than `shape` has separators,
    // because the range check below uses the number's index to pick its letter.
    struct Form {
        const char* kind;
        const char* shape;
        // Per field: 'b' a byte value, 'n' a received-byte number (from 1), 'i' a count or index.
        const char* fields;
    };
    // For "wrong-answer:5:0=0x1E" the row gives ":=" and "nib": 5 is checked as a received-byte
    // number, 0 as an index and 0x1E as a byte. A new row also needs a branch in the chain below,
    // or the description would be accepted without any effect.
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
        error = Format(Text("неизвестная неисправность «%1»"), description);
        return false;
    }
    std::optional<std::vector<uint64_t>> v = parseFields(rest, form->shape);
    // Text that could not be split counts as out of range, so both cases share one message.
    bool inRange = v.has_value();
    for (std::size_t i = 0; inRange && i < v->size(); ++i) {
        const char type = form->fields[i];
        const uint64_t value = (*v)[i];
        // The limit for 'i' is the largest 32-bit int, so the `index` cast below keeps the value;
        // the limit for 'b' does the same for `byte`.
        inRange = (type == 'b' && value <= 0xFF) || (type == 'n' && value >= 1) ||
                  (type == 'i' && value <= 0x7FFFFFFF);
    }
    if (!inRange) {
        error = Format(Text("неверные числа в неисправности «%1» (см. --help)"), description);
        return false;
    }
    // From here on the count and ranges of the numbers are settled by the row, so the branches
    // index `n` directly.
    const std::vector<uint64_t>& n = *v;
    auto byte = [](uint64_t value) { return static_cast<uint8_t>(value); };
    auto index = [](uint64_t value) { return static_cast<int>(value); };
    // A std::string, so that the comparisons below compare text and not pointers.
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

// Later options override earlier ones of the same name, except --fault, whose descriptions all go
// into the same DeviceFaults. --help and --version only set a flag, so a wrong argument after them
// is still an error.
SimOptionsResult ParseSimOptions(const std::vector<std::string>& args) {
    SimOptions options;
    // The default has to be set before the loop, so that --chip can replace it.
    options.device.chip = FindChip("AT89C2051");
    auto fail = [](std::string error) { return SimOptionsResult{std::nullopt, std::move(error)}; };

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option == "--help" || option == "-h") {
            options.help = true;
            continue;
        }
        if (option == "--version") {
            options.version = true;
            continue;
        }
        if (option == "--pace") {
            options.server.pace = true;
            continue;
        }
        // Options that take the next argument as their value. A name added here needs its own
        // branch below too, otherwise its value would be consumed and ignored.
        static const char* const withValue[] = {"--chip",      "--flash", "--eeprom", "--adapter",
                                                "--signature", "--fault", "--trace",  "--latency"};
        bool known = false;
        for (const char* name : withValue)
            known = known || option == name;
        if (!known)
            return fail(Format(Text("неизвестный параметр %1"), option));
        // Checked before the index moves on, since the value is read from the next element.
        if (i + 1 == args.size())
            return fail(Format(Text("параметру %1 нужно значение"), option));
        // Moves past the value as well, so the loop doesn't take it for an option.
        const std::string& value = args[++i];
        std::string error;

        if (option == "--chip") {
            options.device.chip = FindChip(value);
            // A negative index means the name is not in the table; the message then lists the
            // names that are.
            if (options.device.chip < 0) {
                std::string names;
                for (const TChip& chip : ChipTable)
                    names += std::string(names.empty() ? "" : ", ") + std::string(chip.Name);
                return fail(Format(Text("неизвестная микросхема %1; известны: %2"), value, names));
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
                return fail(Text("--adapter: нужен байт, 1 — адаптер установлен, 0 — нет"));
            options.device.adapter = static_cast<uint8_t>(*adapter);
        } else if (option == "--signature") {
            options.device.signature = parseSignature(value);
            if (!options.device.signature)
                return fail(
                    Text("--signature: нужны три шестнадцатеричных байта, например \"1E 21 00\""));
        } else if (option == "--fault") {
            if (!ParseFault(value, options.device.faults, error))
                return fail(error);
        } else if (option == "--trace") {
            options.server.traceFile = value;
        } else if (option == "--latency") {
            std::optional<uint64_t> latency = parseNumber(value);
            // Zero is accepted. The upper limit also keeps the cast to int below exact.
            if (!latency || *latency > MaxLatencyMs)
                return fail(
                    Format(Text("--latency: нужно число миллисекунд от 0 до %1"), MaxLatencyMs));
            options.server.latencyMs = static_cast<int>(*latency);
        }
    }
    return {std::move(options), {}};
}

// Builds the text anew at each call, with the chip names taken from ChipTable, so a chip added
// there appears in the help without a change here.
std::string SimUsage() {
    std::string chips;
    for (const TChip& chip : ChipTable)
        chips += std::string(chips.empty() ? "" : ", ") + std::string(chip.Name);
    // One text a part, so a translation is made and checked part by part; %1 the chips.
    const Text parts[] = {
        Text("Использование: tarnix-sim [ПАРАМЕТР]...\n"
             "Имитирует программатор с микросхемой в панельке на псевдотерминале. Первая строка\n"
             "вывода — устройство, которое указывают как последовательный порт (например,\n"
             "TARNIX_COM1=<путь>); затем имитатор работает, пока его не остановят (Ctrl+C или\n"
             "SIGTERM).\n"),
        Text("  --chip ИМЯ         микросхема в панельке (по умолчанию AT89C2051): %1\n"
             "  --flash ФАЙЛ       двоичный образ начального содержимого Flash (по умолчанию\n"
             "                     чистая, 0xFF)\n"
             "  --eeprom ФАЙЛ      двоичный образ начального содержимого EEPROM\n"
             "  --adapter 0|1      байт адаптера в ответе программатора (по умолчанию 1,\n"
             "                     адаптер установлен)\n"
             "  --signature \"1E 21 00\"  эти байты сигнатуры вместо сигнатуры микросхемы\n"
             "  --pace             передавать байты с временем линии 19200 бод\n"
             "  --latency МС       задерживать каждый ответ на МС миллисекунд, как таймер\n"
             "                     задержки USB-адаптера (обычно 16, 1 — если порт просит малую\n"
             "                     задержку); вместе с --pace — сверх времени линии\n"
             "  --fault НЕИСПРАВНОСТЬ  неисправность; можно указать несколько раз (см. ниже)\n"
             "  --trace ФАЙЛ       записывать по строке на байт: \"in XX\" от компьютера,\n"
             "                     \"out XX\" к нему\n"
             "  --help             показать эту справку\n"
             "  --version          показать версию программы\n"),
        Text("Неисправности. N — номер байта, принятого устройством от компьютера, с 1; блоки\n"
             "считаются с 0 в каждом чтении, адреса — с 0 в каждом программировании. Числа\n"
             "десятичные или шестнадцатеричные с 0x.\n"
             "  silent-from:N          молчит начиная с принятого байта N (1: не отвечает вовсе)\n"
             "  hangup-after:N         линия обрывается, когда приходит байт N\n"
             "  late:N                 ответ на байт N приходит только после тайм-аута чтения\n"
             "  wrong-echo:CMD=VALUE   на команду CMD эхо VALUE\n"
             "  wrong-answer:N:I=VALUE байт I (с 0) ответа на байт N равен VALUE\n"
             "  short-answer:N:LEN     только первые LEN байт ответа на байт N\n"
             "  short-block:B:LEN      блок чтения B приходит только из LEN байт из 33\n"
             "  bad-block:B=HEADER     блок чтения B начинается с HEADER вместо 0x04\n"
             "  wrong-ready:A=VALUE    код готовности перед адресом A равен VALUE (A = объём:\n"
             "                         заключительный код готовности)\n"
             "  wrong-ack:A=VALUE      подтверждение адреса A равно VALUE\n"
             "  stuck-cell:A           адрес A Flash остаётся 0xFF при записи (с подтверждением)\n"
             "  and-cell:A=MASK        адрес A Flash хранит байт, логически умноженный на MASK\n"
             "  stuck-eeprom-cell:A, and-eeprom-cell:A=MASK  то же в EEPROM\n"),
        Text("Сигналы меняют микросхему в панельке, как это делают руками на рабочем месте:\n"
             "  SIGUSR1  микросхему вынули: сигнатура читается как FF FF FF, память — 0xFF,\n"
             "           программирование не подтверждается\n"
             "  SIGUSR2  вставили новую чистую микросхему того же типа: Flash и EEPROM 0xFF,\n"
             "           биты защиты сняты\n"
             "Например: kill -USR1 <pid>; kill -USR2 <pid>.\n"),
        Text("Пример: tarnix-sim --chip AT89C4051 --fault late:1 --trace /tmp/line.txt\n"),
    };
    std::string usage;
    // Each part ends with a line break, so the one added between parts leaves an empty line. Every
    // part goes through Format, though only the list of options has a %1 to fill.
    for (const Text& part : parts)
        usage += (usage.empty() ? "" : "\n") + Format(part, chips);
    return usage;
}
