/*
 * Pins the wording of messages from the program's layers in Russian and in English. Each row of
 * one table pairs a function that makes a message with the two texts expected of it. The test runs
 * the whole table with no language chosen, where Russian is expected, and then once under a
 * LanguageScope for each language. Whole texts are compared, line breaks and values included, so a
 * change of wording has to be made here as well.
 */
#include "LanguageScope.h"
#include "chip/ChipTable.h"
#include "chip/ProgramState.h"
#include "cli/ChipRecord.h"
#include "cli/CliOptions.h"
#include "cli/CliPorts.h"
#include "config/Configuration.h"
#include "files/FileTexts.h"
#include "link/ReadChipMemory.h"
#include "ops/ChipCommands.h"
#include "ops/IdReport.h"
#include "ops/OpsTexts.h"
#include "ops/ProductionTexts.h"
#include "ops/TransferStopped.h"
#include "platform/FileWrite.h"
#include "platform/SystemReason.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <vector>

namespace {

// One message of each layer, as the layer makes it, in Russian (the texts of today, byte for
// byte) and in English; the glued ones now whole sentences with their values in place.
struct Message {
    // Names the row in a failure's output and is not compared with anything.
    const char* what;
    // A function and not a finished string: the table is built before the test chooses a language,
    // so a stored text could not follow the later changes.
    std::function<std::string()> make;
    const char* russian;
    const char* english;
};

// Passes nullptr as the first argument, so it suits only requests that are refused before anything
// is read: no chip (-1), or a memory the chip lacks. The buffer is not looked at afterwards; only
// the message counts.
std::string readNothing(int chip, MemoryKind kind) {
    ProgramState state;
    state.CurrentChip = chip;
    std::vector<uint8_t> buffer(16);
    NullProgress progress;
    return ReadChipMemory(nullptr, state, buffer, kind, progress).message;
}

// Builds a failed save by hand. The reason is made anew on each call so that it comes in the
// language of the moment, and a new notice object keeps one call from affecting the next. The
// result of check() is dereferenced unchecked, so a call must be one that yields a notice.
std::string configNotice(bool readable) {
    ConfigResult result;
    result.readable = readable;
    result.written = false;
    result.fileName = "/home/u/Tarnix.ini";
    result.reason = SystemReason(EACCES);
    ConfigFailureNotice notice;
    return notice.check(result)->text;
}

// Only the path of the device is set, and the expected lines show it twice. The reason is filled
// in even for a port that opens, where the expected line leaves it out. The id holds the signature
// 1E 21 00, which the line for a found programmer turns into AT89C2051.
PortSurvey survey(bool opens, bool programmer) {
    PortSurvey survey;
    survey.device.path = "/dev/ttyUSB0";
    survey.opens = opens;
    survey.reason = PortReason(EBUSY);
    survey.probed = true;
    survey.programmer = programmer;
    survey.id = {1, 0x1E, 0x21, 0x00};
    return survey;
}

// Looked up by name so that the rows do not depend on the chip's place in the table. It stands
// before Messages, and the lambdas can use it without a capture because it is not a local
// variable.
const int AT89C2051 = FindChip("AT89C2051");

// Some rows come in pairs to cover the English plural: a limit of 1 gives "1 byte", 4096 gives
// "4096 bytes". The row for data larger than the chip has three different sizes, 70000 in the
// file, 32768 loaded and 4096 in the chip, so a swapped value would show.
const Message Messages[] = {
    {"platform: a system reason", [] { return SystemReason(ENOENT); }, "Нет такого файла или папки",
     "No such file or folder"},
    {"platform: a port's reason", [] { return PortReason(EBUSY); }, "Порт занят другой программой",
     "The port is in use by another program"},
    {"platform: a size limit of 1", [] { return Format(FileRefusal::TooLarge(1), 1); },
     "Файл слишком велик: больше 1 байт", "The file is too large: more than 1 byte"},
    {"platform: a size limit of 4096", [] { return Format(FileRefusal::TooLarge(4096), 4096); },
     "Файл слишком велик: больше 4096 байт", "The file is too large: more than 4096 bytes"},
    {"link: no chip chosen", [] { return readNothing(-1, mkFlash); }, "Не выбран тип микросхемы.",
     "No chip type is chosen."},
    {"link: a memory the chip lacks", [] { return readNothing(AT89C2051, mkEeprom); },
     "У микросхемы AT89C2051 нет памяти EEPROM: читать нечего.",
     "The AT89C2051 has no EEPROM: there is nothing to read."},
    {"files: a format error's line",
     [] {
         return FileTexts::FormatErrorDetail({3, FormatFault::BadChecksum});
     },
     "строка 3: неверная контрольная сумма", "line 3: wrong checksum"},
    {"files: a file that cannot be read",
     [] { return FileTexts::IoFailed(FileTexts::CannotRead, "fw.hex", SystemReason(ENOENT)); },
     "Не удалось прочитать файл fw.hex\r\nНет такого файла или папки",
     "Could not read the file fw.hex\r\nNo such file or folder"},
    {"files: data larger than the chip",
     [] { return FileTexts::LargerThanChip(false, "AT89C51", 70000, 4096, 32768); },
     "Данные файла занимают 70000 байт, а память FLASH микросхемы AT89C51 - 4096 байт.\r\n"
     "Загружены первые 32768 байт, но в микросхему будут записаны только первые 4096 байт.",
     "The file's data take 70000 bytes, but the FLASH memory of the AT89C51 is 4096 bytes.\r\n"
     "The first 32768 bytes were loaded, but only the first 4096 bytes will be written into the "
     "chip."},
    {"config: a settings file that cannot be written", [] { return configNotice(true); },
     "Не удалось записать файл настроек /home/u/Tarnix.ini\r\nДоступ запрещён\r\n\r\n"
     "Программа продолжит работу, но изменённые настройки не будут сохранены.",
     "Could not write the settings file /home/u/Tarnix.ini\r\nPermission denied\r\n\r\n"
     "The program goes on, but changed settings will not be saved."},
    {"ops: a verify that failed",
     [] {
         // Five differing bytes, the first at 0x123; the address is expected as four hex digits
         // with an h, 0123h.
         return VerifyFailureText(mkFlash, {5, 0x123});
     },
     "Ошибка при проверке FLASH !\r\nНесовпадающих байт: 5\r\nПервый адрес: 0123h",
     "FLASH verify error!\r\nDiffering bytes: 5\r\nFirst address: 0123h"},
    {"ops: a read the user stopped",
     [] { return TransferStoppedText(StoppedTransfer::Read, 0x40); },
     "Чтение прервано.\r\nОстановлено на адресе 0040h.\r\nПрочитана только часть памяти: данные "
     "после этого адреса в буфере прежние.",
     "Read stopped.\r\nStopped at the address 0040h.\r\nOnly part of the memory was read: the "
     "buffer holds its old data from this address on."},
    {"ops: a blank memory", [] { return OpsTexts::BlankText(mkEeprom, 128); },
     "Память EEPROM чистая: все 128 байт равны FFh.",
     "The EEPROM memory is blank: all 128 bytes are FFh."},
    {"ops: the identification report's heading",
     [] {
         // The heading shows only the three signature bytes, not the 1 in front of them.
         return MakeIdReport({1, 0x1E, 0x21, 0x00}, true, 5).heading;
     },
     "Прочитаны сигнатурные байты: 1E 21 00", "Signature bytes read: 1E 21 00"},
    {"production: a serial number of 1 byte",
     [] {
         // 256 is the first number too large for one byte. The values are passed as text in the
         // order number, size, byte order, and the size of 1 asks for the singular "byte".
         return ProductionTexts::ErrorText(
             ProductionError::Of(ProductionError::Kind::SerialDoesNotFit, {"256", "1", "le"}));
     },
     "серийный номер 256 не помещается в 1 байт в формате le",
     "serial number 256 does not fit into 1 byte in the le format"},
    {"production: a serial number of 2 bytes",
     [] {
         // Two bytes hold at most 65535, so 70000 does not fit; here English needs the plural.
         return ProductionTexts::ErrorText(
             ProductionError::Of(ProductionError::Kind::SerialDoesNotFit, {"70000", "2", "be"}));
     },
     "серийный номер 70000 не помещается в 2 байт в формате be",
     "serial number 70000 does not fit into 2 bytes in the be format"},
    {"cli: a wrong option", [] { return ParseCliArgs({"--frob"}).error; },
     "неизвестный параметр --frob", "unknown option --frob"},
    {"cli: a loop's line",
     [] {
         // The two threes differ in meaning: the first is the number of the chip in the loop, the
         // second the count that passed. The outcome name "done" stays the same in both languages.
         JobReport report;
         report.name = "done";
         return LoopLine(3, report, {3, 0});
     },
     "микросхема 3: done (прошли 3, не прошли 0)", "chip 3: done (passed 3, failed 0)"},
    {"cli: a device that does not open", [] { return PortSurveyLine(survey(false, false)); },
     "/dev/ttyUSB0  /dev/ttyUSB0  не открывается: Порт занят другой программой",
     "/dev/ttyUSB0  /dev/ttyUSB0  does not open: The port is in use by another program"},
    {"cli: a programmer found", [] { return PortSurveyLine(survey(true, true)); },
     "/dev/ttyUSB0  /dev/ttyUSB0  открывается, программатор, в панели: AT89C2051",
     "/dev/ttyUSB0  /dev/ttyUSB0  opens, programmer, in the socket: AT89C2051"},
    {"cli: --help's first line", [] { return CliUsage().substr(0, CliUsage().find('\n')); },
     "Использование: tarnix-cli [-P ПОРТ]... [-c МИКРОСХЕМА] [--yes] [--force] [--no-verify]",
     "Usage: tarnix-cli [-P PORT]... [-c CHIP] [--yes] [--force] [--no-verify]"},
};

TEST(LanguageTable, EachLayersMessagesInRussianAsBeforeAndInEnglish) {
    // Runs before any LanguageScope is made, so it sees the language the program has when none was
    // chosen.
    for (const Message& m : Messages)
        EXPECT_EQ(m.make(), m.russian) << m.what << " (no language chosen)";
    for (const char* language : {"ru", "en"}) {
        // Made inside the loop, so the scope of one language ends before that of the next begins.
        const LanguageScope scope(language);
        // Stops the test at once: with the language not set, the rows below would fail for a
        // reason that has nothing to do with their texts.
        ASSERT_TRUE(scope.set()) << language;
        // The language is compared as a std::string because two const char pointers would compare
        // addresses, not letters.
        for (const Message& m : Messages)
            EXPECT_EQ(m.make(), language == std::string("ru") ? m.russian : m.english)
                << m.what << " (" << language << ")";
    }
}

} // namespace
