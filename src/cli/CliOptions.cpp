#include "CliOptions.h"

#include "ChipTable.h"
#include "CliTexts.h"
#include "FileFilters.h"

#include <algorithm>
#include <cctype>

namespace {

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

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

std::optional<CliOperation> operationNamed(const std::string& name) {
    static const std::pair<const char*, CliOperation> names[] = {
        {"identify", CliOperation::Identify}, {"read", CliOperation::Read},
        {"write", CliOperation::Write},       {"verify", CliOperation::Verify},
        {"erase", CliOperation::Erase},       {"lock", CliOperation::Lock},
        {"fuse", CliOperation::Fuse},         {"read-bits", CliOperation::ReadBits},
        {"ports", CliOperation::Ports},
    };
    for (const auto& [text, operation] : names) {
        if (name == text)
            return operation;
    }
    return std::nullopt;
}

std::string chipNames() {
    std::string names;
    for (const TChip& chip : ChipTable)
        names += (names.empty() ? "" : ", ") + std::string(chip.Name);
    return names;
}

// The operation's own arguments; an error text, empty when they are good.
std::string operationArguments(CliOptions& options, const std::vector<std::string>& words) {
    switch (options.operation) {
    case CliOperation::Identify:
    case CliOperation::Erase:
    case CliOperation::ReadBits:
    case CliOperation::Ports:
        return words.empty() ? "" : "лишний аргумент: " + words.front();
    case CliOperation::Read:
    case CliOperation::Write:
    case CliOperation::Verify:
        if (words.size() != 2 || (words[0] != "flash" && words[0] != "eeprom"))
            return "нужно: flash|eeprom ФАЙЛ";
        options.memory = words[0] == "eeprom" ? mkEeprom : mkFlash;
        options.file = words[1];
        return "";
    case CliOperation::Lock:
        if (words.empty() || words.size() > 3)
            return "нужно: lock LB1 [LB2 [LB3]]";
        for (const std::string& word : words) {
            const std::string bit = lower(word);
            if (bit == "lb1")
                options.bits.lock1 = true;
            else if (bit == "lb2")
                options.bits.lock2 = true;
            else if (bit == "lb3")
                options.bits.lock3 = true;
            else
                return "неизвестный бит защиты: " + word;
        }
        return "";
    case CliOperation::Fuse:
        for (const std::string& word : words) {
            const std::string bit = lower(word);
            if (bit == "spien")
                options.bits.spien = true;
            else if (bit == "rcen")
                options.bits.rcen = true;
            else
                return "неизвестный бит конфигурации: " + word;
        }
        return "";
    }
    return "";
}

} // namespace

CliParse ParseCliArgs(const std::vector<std::string>& args) {
    CliOptions options;
    auto fail = [](std::string error) { return CliParse{std::nullopt, std::move(error)}; };
    std::vector<std::string> words; // the operation and its arguments
    bool optionsEnd = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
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
        static const std::pair<const char*, bool CliOptions::*> flags[] = {
            {"--yes", &CliOptions::yes},     {"-y", &CliOptions::yes},
            {"--force", &CliOptions::force}, {"-f", &CliOptions::force},
            {"-q", &CliOptions::quiet},      {"--quiet", &CliOptions::quiet},
            {"--probe", &CliOptions::probe},
        };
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
        if (arg == "--erase") {
            options.eraseAsked = true;
            flag = true;
        }
        if (flag)
            continue;

        const bool takesValue = arg == "-P" || arg == "--port" || arg == "-c" || arg == "--chip" ||
                                arg == "--trace" || arg == "--format";
        if (!takesValue)
            return fail("неизвестный параметр " + arg);
        if (i + 1 == args.size())
            return fail("параметру " + arg + " нужно значение");
        const std::string& value = args[++i];
        if (arg == "-P" || arg == "--port") {
            if (value.empty())
                return fail("пустое имя порта");
            options.ports.push_back(value);
        } else if (arg == "-c" || arg == "--chip") {
            const int row = FindChip(value);
            if (row < 0)
                return fail("неизвестная микросхема " + value + "; известны: " + chipNames());
            options.chip = row;
        } else if (arg == "--trace") {
            options.trace = value;
        } else {
            options.format = formatNamed(value);
            if (!options.format)
                return fail("неизвестный формат " + value + " (hex, bin, eep)");
        }
    }
    if (options.help || options.version)
        return {options, {}};
    if (words.empty())
        return fail("не указана операция");
    const std::optional<CliOperation> operation = operationNamed(words.front());
    if (!operation)
        return fail("неизвестная операция " + words.front());
    options.operation = *operation;
    words.erase(words.begin());
    if (std::string error = operationArguments(options, words); !error.empty())
        return fail(error);
    if (options.probe && options.operation != CliOperation::Ports)
        return fail(CliTexts::ProbeOnlyForPorts);
    if (options.format == ImageFormat::Eep && options.memory != mkEeprom)
        return fail("формат EEP только для EEPROM");
    if (options.eraseAsked && !options.erase)
        return fail("--erase и --no-erase вместе");
    // One port named twice would have two jobs fight over it.
    for (std::size_t a = 0; a < options.ports.size(); ++a) {
        for (std::size_t b = a + 1; b < options.ports.size(); ++b) {
            if (options.ports[a] == options.ports[b])
                return fail("порт " + options.ports[a] + " указан дважды");
        }
    }
    return {options, {}};
}

std::optional<ImageFormat> FormatOf(const CliOptions& options, const std::string& file) {
    // The extension names the format as it does in the window's open and save dialogs.
    return options.format ? options.format : FormatByName(file);
}

bool EraseBeforeWrite(const CliOptions& options) {
    return options.erase && (options.memory == mkFlash || options.eraseAsked);
}

std::string CliUsage() {
    return "Использование: tarnix-cli [-P ПОРТ]... [-c МИКРОСХЕМА] [--yes] [--force] "
           "[--no-verify]\n"
           "                  [--erase|--no-erase] [--format hex|bin|eep|srec] [--trace ФАЙЛ] "
           "[-q]\n"
           "                  ОПЕРАЦИЯ\n"
           "\n"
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
           "\n"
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
           "  --version          показать версию программы\n"
           "\n"
           "Коды выхода: 0 успех, 1 ошибка микросхемы или линии, 2 ошибка в параметрах или\n"
           "вопрос без ответа, 3 проверка не прошла, 4 ошибка файла, 5 ошибка порта.\n";
}
