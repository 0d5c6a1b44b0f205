/*
 * Turns the argument list into a CliOptions or an error text, and holds the help text and the
 * rules that derive a file's format and the erase before a write. ParseCliArgs makes one pass that
 * stores options and gathers the remaining words. The first word then selects a row of the
 * operation table, and that row's argument kind decides how the other words are read. Checks
 * between options come last, since they need the operation, memory and file to be known. Helpers
 * report through strings, where an empty one means success, and the first error ends the parse.
 */
#include "cli/CliOptions.h"

#include "chip/ChipTable.h"
#include "cli/CliOperations.h"
#include "cli/CliTexts.h"
#include "i18n/Format.h"
#include "ops/FileFilters.h"
#include "ops/ProductionTexts.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace {

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Takes the names in either case, so HEX and hex are the same. Nullopt means an unknown name,
// which the caller turns into the error.
std::optional<ImageFormat> formatNamed(const std::string& name) {
    const std::string n = lower(name);
    if (n == "hex")
        return ImageFormat::Hex;
    if (n == "bin")
        return ImageFormat::Binary;
    if (n == "eep")
        return ImageFormat::Eep;
    if (n == "srec")
        return ImageFormat::Srec;
    return std::nullopt;
}

// Joins the table's names with commas for the message about an unknown chip, so the list follows
// ChipTable by itself.
std::string chipNames() {
    std::string names;
    for (const TChip& chip : ChipTable)
        names += (names.empty() ? "" : ", ") + std::string(chip.Name);
    return names;
}

// The operation's own arguments; an error text, empty when they are good.
std::string operationArguments(CliOptions& options, const std::vector<std::string>& words) {
    // Tests the word and also stores the memory when it fits, so a successful call has already set
    // options.memory. The word must be in lower case, unlike the bit names below.
    const auto memoryWord = [&options](const std::string& word) {
        if (word != "flash" && word != "eeprom")
            return false;
        options.memory = word == "eeprom" ? mkEeprom : mkFlash;
        return true;
    };
    // The count is tested before words[0] is used in each memory case, and the order of the ||
    // operands keeps that access valid.
    switch (OperationRow(options.operation).args) {
    case OperationArgs::None:
        return words.empty() ? "" : Format(Text("лишний аргумент: %1"), words.front());
    case OperationArgs::Memory:
        if (words.size() != 1 || !memoryWord(words[0]))
            return Text("нужно: flash|eeprom");
        return "";
    case OperationArgs::MemoryOptionalFile:
        if (words.empty() || words.size() > 2 || !memoryWord(words[0]))
            return Text("нужно: flash|eeprom [ФАЙЛ]");
        // An empty file name is how the later code knows that the checksum is of the chip and not
        // of a file.
        options.file = words.size() == 2 ? words[1] : "";
        return "";
    case OperationArgs::MemoryFile:
        if (words.size() != 2 || !memoryWord(words[0]))
            return Text("нужно: flash|eeprom ФАЙЛ");
        options.file = words[1];
        return "";
    case OperationArgs::LockBits:
        if (words.empty() || words.size() > 3)
            return Text("нужно: lock LB1 [LB2 [LB3]]");
        // Bits are only ever switched on, so their order does not matter and a repeated one
        // changes nothing: "LB2 lb1 LB1" selects bits 1 and 2.
        for (const std::string& word : words) {
            const std::string bit = lower(word);
            if (bit == "lb1")
                options.bits.lock1 = true;
            else if (bit == "lb2")
                options.bits.lock2 = true;
            else if (bit == "lb3")
                options.bits.lock3 = true;
            else
                return Format(Text("неизвестный бит защиты: %1"), word);
        }
        return "";
    case OperationArgs::FuseBits:
        for (const std::string& word : words) {
            const std::string bit = lower(word);
            if (bit == "spien")
                options.bits.spien = true;
            else if (bit == "rcen")
                options.bits.rcen = true;
            else
                return Format(Text("неизвестный бит конфигурации: %1"), word);
        }
        return "";
    }
    return "";
}

// Reads an unsigned whole number, or gives nullopt. Letting only digits through matters because
// strtoull accepts a sign and would turn "-1" into the largest 64-bit value.
std::optional<uint64_t> decimal(const std::string& text) {
    // 20 digits is the length of the largest 64-bit value, 18446744073709551615. Leading zeros
    // count towards the limit.
    if (text.empty() || text.size() > 20 ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return std::nullopt;
    // strtoull reports overflow only through errno and never clears it, so an old ERANGE would
    // make a good number look too large. The check is still needed after the length test:
    // 99999999999999999999 has 20 digits but does not fit.
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    if (errno == ERANGE)
        return std::nullopt;
    return static_cast<uint64_t>(value);
}

// The options of production runs; "-" for an option that is none of them, else an error
// text, empty when the value is good.
std::string productionOption(CliOptions& options, const std::string& arg,
                             const std::string& value) {
    if (arg == "--serial") {
        // The result holds either a place or an error, so the error is read only when the place is
        // absent.
        SerialPlaceResult place = ParseSerialPlace(value);
        if (!place.place)
            return ProductionTexts::ErrorText(*place.error);
        options.serial = place.place;
        return "";
    }
    if (arg == "--serial-start" || arg == "--serial-step") {
        // Both options take a whole number, but a step of 0 is refused because each chip would
        // then get the same number. A start of 0 is allowed.
        const std::optional<uint64_t> number = decimal(value);
        if (!number || (arg == "--serial-step" && *number == 0))
            return Format(arg == "--serial-step" ? Text("%1: нужно целое число больше 0")
                                                 : Text("%1: нужно целое число"),
                          arg);
        (arg == "--serial-start" ? options.serialStart : options.serialStep) = *number;
        return "";
    }
    if (arg == "--serial-file" || arg == "--log") {
        if (value.empty())
            return Format(Text("%1: пустое имя файла"), arg);
        (arg == "--log" ? options.log : options.serialFile) = value;
        return "";
    }
    if (arg == "--expect-crc") {
        // Drops one leading 0x or 0X. Without this the x would fail the digit test below, and the
        // prefix would use up two of the eight places.
        std::string hex =
            value.rfind("0x", 0) == 0 || value.rfind("0X", 0) == 0 ? value.substr(2) : value;
        if (hex.empty() || hex.size() > 8 ||
            !std::all_of(hex.begin(), hex.end(), [](unsigned char c) { return std::isxdigit(c); }))
            return Text("--expect-crc: нужно 8 шестнадцатеричных цифр, например CBF43926");
        // At most eight hex digits reach this line, so the value fits 32 bits: "0xCBF43926" and
        // "cbf43926" both give 0xCBF43926.
        options.expectCrc = static_cast<uint32_t>(std::strtoul(hex.c_str(), nullptr, 16));
        return "";
    }
    if (arg == "--count") {
        const std::optional<uint64_t> number = decimal(value);
        // The upper limit keeps the cast to int below in range. Zero is refused because
        // productionConflicts() takes a count above 0 as the sign that --count was given.
        if (!number || *number == 0 || *number > 1000000000)
            return Text("--count: нужно целое число больше 0");
        options.count = static_cast<int>(*number);
        return "";
    }
    // Not an error: it tells ParseCliArgs that the option belongs to none of the branches here. An
    // empty string could not serve, as it means the value was accepted.
    return "-";
}

// What the production options cannot be combined with.
std::string productionConflicts(const CliOptions& options) {
    // Runs after the operation's arguments are stored, because the rules below look at the memory
    // and the file as well as at the operation.
    const bool write = options.operation == CliOperation::Write;
    if (options.serial && !write)
        return Text("--serial только с операцией write");
    // The operation is known to be write here. The number is put into the image that is
    // programmed, so its place must lie in that same memory.
    if (options.serial && options.serial->memory != options.memory)
        return Text("--serial: номер пишется в ту память, которую программирует write");
    // Start and step count as given when they differ from 1, their value without the options.
    if ((!options.serialFile.empty() || options.serialStart != 1 || options.serialStep != 1) &&
        !options.serial)
        return Text("--serial-start, --serial-step и --serial-file только вместе с --serial");
    if (options.expectCrc && !write)
        return Text("--expect-crc только с операцией write");
    if (options.ifDifferent && !write)
        return Text("--if-different только с операцией write");
    if (options.ifDifferent && options.serial)
        return Text("--if-different и --serial вместе: у каждой микросхемы свой номер, сравнивать "
                    "не с чем");
    if (options.count > 0 && !options.loop)
        return Text("--count только вместе с --loop");
    // Ports has no function to run as a job. A checksum is refused only with a file; without one
    // it reads the chip and can go on from chip to chip.
    if (options.loop &&
        (options.operation == CliOperation::Ports || options.operation == CliOperation::Read ||
         (options.operation == CliOperation::Checksum && !options.file.empty())))
        return Text("--loop не для этой операции");
    return "";
}

} // namespace

// Returns either the options or an error text. Options may stand before, between or after the
// words: "write -y flash a.hex" yields the words write, flash and a.hex.
CliParse ParseCliArgs(const std::vector<std::string>& args) {
    CliOptions options;
    auto fail = [](std::string error) { return CliParse{std::nullopt, std::move(error)}; };
    std::vector<std::string> words; // the operation and its arguments
    bool optionsEnd = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and an empty argument count as words, and after "--" everything does, which
        // lets a file name begin with a dash.
        if (optionsEnd || arg.empty() || arg[0] != '-' || arg == "-") {
            words.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnd = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        if (arg == "--version") {
            options.version = true;
            continue;
        }
        // Pairs each spelling with the member it sets, so a new switch needs one entry. Long and
        // short forms point to the same member.
        static const std::pair<const char*, bool CliOptions::*> flags[] = {
            {"--yes", &CliOptions::yes},     {"-y", &CliOptions::yes},
            {"--force", &CliOptions::force}, {"-f", &CliOptions::force},
            {"-q", &CliOptions::quiet},      {"--quiet", &CliOptions::quiet},
            {"--probe", &CliOptions::probe},
        };
        // Shared by both tables and the single tests between them; once set, the argument is
        // finished and must not reach the search for options with a value.
        bool flag = false;
        for (const auto& [name, member] : flags) {
            if (arg == name) {
                options.*member = true;
                flag = true;
            }
        }
        if (arg == "--no-verify" || arg == "--no-erase") {
            (arg == "--no-verify" ? options.verify : options.erase) = false;
            flag = true;
        }
        // Kept apart from options.erase, which --no-erase clears: this one records an explicit
        // request, which is what extends the erase to an EEPROM write.
        if (arg == "--erase") {
            options.eraseAsked = true;
            flag = true;
        }
        static const std::pair<const char*, bool CliOptions::*> productionFlags[] = {
            {"--json", &CliOptions::json},
            {"--if-different", &CliOptions::ifDifferent},
            {"--loop", &CliOptions::loop},
        };
        for (const auto& [name, member] : productionFlags) {
            if (arg == name) {
                options.*member = true;
                flag = true;
            }
        }
        if (flag)
            continue;

        // A new option with a value must be listed here and also get a branch below. The last
        // branch takes whatever is left as --format.
        const bool takesValue = arg == "-P" || arg == "--port" || arg == "-c" || arg == "--chip" ||
                                arg == "--trace" || arg == "--format" || arg == "--serial" ||
                                arg == "--serial-start" || arg == "--serial-step" ||
                                arg == "--serial-file" || arg == "--log" || arg == "--expect-crc" ||
                                arg == "--count";
        if (!takesValue)
            return fail(Format(Text("неизвестный параметр %1"), arg));
        // Checked before the index moves on, so args[++i] below stays inside the list.
        if (i + 1 == args.size())
            return fail(Format(Text("параметру %1 нужно значение"), arg));
        // The next argument is taken whatever it looks like, even with a leading dash, and the
        // increment keeps the loop from reading it again.
        const std::string& value = args[++i];
        if (arg == "-P" || arg == "--port") {
            if (value.empty())
                return fail(Text("пустое имя порта"));
            // Each -P adds a port, and the order is kept. For -c, --trace and --format a later
            // value replaces the earlier one.
            options.ports.push_back(value);
        } else if (arg == "-c" || arg == "--chip") {
            // FindChip gives the chip's row, negative when there is none. Row 0 is a valid chip,
            // so the choice is kept as an optional and not as a plain number.
            const int row = FindChip(value);
            if (row < 0)
                return fail(
                    Format(Text("неизвестная микросхема %1; известны: %2"), value, chipNames()));
            options.chip = row;
        } else if (arg == "--trace") {
            options.trace = value;
        } else if (std::string error = productionOption(options, arg, value); error != "-") {
            if (!error.empty())
                return fail(error);
        } else {
            // Only --format gets here: other options with a value were handled above, and unknown
            // ones failed before their value was read.
            options.format = formatNamed(value);
            if (!options.format)
                return fail(Format(Text("неизвестный формат %1 (hex, bin, eep)"), value));
        }
    }
    // Help and version need no operation, so they return before one is demanded. An unknown option
    // or a bad value on the same line has already failed inside the loop.
    if (options.help || options.version)
        return {options, {}};
    if (words.empty())
        return fail(Text("не указана операция"));
    const CliOperationRow* operation = FindOperation(words.front());
    if (!operation)
        return fail(Format(Text("неизвестная операция %1"), words.front()));
    // Has to be stored before operationArguments(), which looks up the row through it. The name is
    // then removed so that only the arguments remain.
    options.operation = operation->operation;
    words.erase(words.begin());
    if (std::string error = operationArguments(options, words); !error.empty())
        return fail(error);
    if (options.probe && options.operation != CliOperation::Ports)
        return fail(CliTexts::ProbeOnlyForPorts);
    // Covers a format given with --format. One that follows from the file's extension is checked
    // by JobFileFormat when the job runs.
    if (options.format == ImageFormat::Eep && options.memory != mkEeprom)
        return fail(Text("формат EEP только для EEPROM"));
    // The two options set different members, so the clash is found in whichever order they were
    // given.
    if (options.eraseAsked && !options.erase)
        return fail(Text("--erase и --no-erase вместе"));
    if (std::string error = productionConflicts(options); !error.empty())
        return fail(error);
    // One port named twice would have two jobs fight over it.
    for (std::size_t a = 0; a < options.ports.size(); ++a) {
        for (std::size_t b = a + 1; b < options.ports.size(); ++b) {
            if (options.ports[a] == options.ports[b])
                return fail(Format(Text("порт %1 указан дважды"), options.ports[a]));
        }
    }
    return {options, {}};
}

// A format given with --format wins over the file's name, so an image with an unusual extension
// can still be used. JobFileFormat tells the user when neither gives one.
std::optional<ImageFormat> FormatOf(const CliOptions& options, const std::string& file) {
    // The extension names the format as it does in the window's open and save dialogs.
    return options.format ? options.format : FormatByName(file);
}

// Flash is erased unless --no-erase is given. An EEPROM write erases only with --erase, because
// the chip erase clears the Flash too: "write eeprom a.eep" alone gives false, with --erase it
// gives true.
bool EraseBeforeWrite(const CliOptions& options) {
    return options.erase && (options.memory == mkFlash || options.eraseAsked);
}

std::string CliUsage() {
    // One text a part, so a translation is made and checked part by part.
    const Text parts[] = {
        Text("Использование: tarnix-cli [-P ПОРТ]... [-c МИКРОСХЕМА] [--yes] [--force] "
             "[--no-verify]\n"
             "                  [--serial ...] [--log ФАЙЛ] [--json] [--loop [--count N]]\n"
             "                  [--erase|--no-erase] [--format hex|bin|eep|srec] [--trace ФАЙЛ] "
             "[-q]\n"
             "                  ОПЕРАЦИЯ\n"),
        Text(
            "Операции:\n"
            "  identify                   микросхема, сигнатура, адаптер, напряжение, объёмы "
            "памяти\n"
            "  read flash|eeprom ФАЙЛ     прочитать память в файл (с несколькими -P: по файлу\n"
            "                             на порт, номер перед расширением: out.1.bin, out.2.bin)\n"
            "  write flash|eeprom ФАЙЛ    очистить (FLASH; EEPROM только с --erase),\n"
            "                             запрограммировать и проверить\n"
            "  verify flash|eeprom ФАЙЛ   сравнить память с файлом\n"
            "  erase                      очистить микросхему: стираются FLASH и EEPROM\n"
            "                             (нужен --yes)\n"
            "  lock LB1 [LB2 [LB3]]       запрограммировать биты защиты\n"
            "  fuse [SPIEN] [RCEN]        запрограммировать биты конфигурации (AT90S)\n"
            "  read-bits                  прочитать биты защиты и конфигурации (AT90S)\n"
            "  ports [--probe]            последовательные устройства: имя для -P, устройство,\n"
            "                             USB-код, серийный номер, драйвер, открывается ли;\n"
            "                             --probe: где отвечает программатор, какая микросхема\n"
            "  checksum flash|eeprom [ФАЙЛ]\n"
            "                             crc32=XXXXXXXX sum16=XXXX size=N: CRC-32 (как zlib) и\n"
            "                             сумма байт памяти, как она стоит в микросхеме (весь\n"
            "                             объём, пустое — FF): файла, а без файла — микросхемы\n"
            "  blank-check flash|eeprom   чиста ли память (все байты FF); нет — код 6\n"),
        Text(
            "Параметры:\n"
            "  -P, --port ПОРТ    COM1..COM4 (как в программе: [Ports] в Tarnix.ini, TARNIX_COMn)\n"
            "                     или путь к устройству; несколько -P: одно задание на каждом\n"
            "                     порту одновременно. Без -P: порт из Tarnix.ini, иначе COM1\n"
            "                     -P auto: то устройство, где отвечает программатор\n"
            "  -c, --chip ИМЯ     работать с этой микросхемой; сигнатура всё равно читается,\n"
            "                     и другая микросхема в панели останавливает работу (код 1)\n"
            "  -y, --yes          ответить «Да» на вопрос об очистке\n"
            "  -f, --force        продолжить с текущими установками, если сигнатура не читается\n"
            "                     или не совпадает с -c\n"
            "  --no-verify        не проверять запись\n"
            "  --no-erase         не очищать перед записью FLASH\n"
            "  --erase            очищать и перед записью EEPROM (очистка стирает и FLASH)\n"
            "  --format ФОРМАТ    формат файла (иначе по расширению: .hex, .bin, .eep)\n"
            "                     hex: Intel HEX (.hex, .ihx); srec: Motorola S-record\n"
            "                     (.s19, .srec, .mot)\n"
            "  --trace ФАЙЛ       записать все байты на линии со временем (с несколькими -P:\n"
            "                     номер перед расширением, line.1.txt, line.2.txt, ... по\n"
            "                     порядку портов); не файл, который задание читает или пишет\n"
            "  -q, --quiet        без индикатора хода и строк состояния\n"
            "  --version          показать версию программы\n"),
        Text("Производство:\n"
             "  --serial ПАМЯТЬ:АДРЕС:ДЛИНА[:ФОРМАТ]\n"
             "                     записать серийный номер в образ перед write: flash|eeprom,\n"
             "                     адрес (десятичный или 0x..), 1-8 байт, le (по умолчанию),\n"
             "                     be, bcd или ascii; каждому порту свой номер по порядку -P\n"
             "  --serial-start N   первый номер (1); --serial-step N: шаг (1)\n"
             "  --serial-file ФАЙЛ следующий номер между запусками; номер не выдаётся дважды,\n"
             "                     даже если микросхема не прошла (в журнале: unused N)\n"
             "  --log ФАЙЛ         дописывать строку CSV на каждую микросхему: time,port,chip,\n"
             "                     signature,operation,file,crc32,serial,result,exit_code,seconds\n"
             "  --json             стандартный вывод — JSON Lines (события start, progress,\n"
             "                     result, summary; \"schema\": 1); сообщения — в stderr\n"
             "  --expect-crc XXXXXXXX\n"
             "                     write: CRC-32 файла (как у checksum) должен быть таким (код 4)\n"
             "  --if-different     write: не очищать и не программировать микросхему, которая\n"
             "                     уже совпадает с файлом (результат unchanged)\n"
             "  --loop [--count N] микросхема за микросхемой: после каждой ждать, пока панель\n"
             "                     опустеет, затем новую микросхему; --count N: по N\n"
             "                     на каждом порту, иначе до Ctrl+C\n"),
        Text("Коды выхода: 0 успех, 1 ошибка микросхемы или линии, 2 ошибка в параметрах или\n"
             "вопрос без ответа, 3 проверка не прошла, 4 ошибка файла, 5 ошибка порта,\n"
             "6 память не чиста (blank-check).\n"),
    };
    // Each part ends with its own line break, so the one added between parts leaves an empty line
    // between the sections and none before the first.
    std::string usage;
    for (const Text& part : parts)
        usage += (usage.empty() ? "" : "\n") + std::string(part);
    return usage;
}
