#include "platform/SystemReason.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

// The reasons a user meets most, in Russian; a port adds what to do about it.
TEST(SystemReason, CommonCodesHaveTheirOwnWords) {
    struct Case {
        int code;
        std::string file;
        std::string port;
    };
    const Case cases[] = {
        {ENOENT, "Нет такого файла или папки", "Нет такого устройства"},
        {EACCES, "Доступ запрещён",
         "Доступ запрещён. Чтобы открывать порты, пользователь должен входить в группу dialout: "
         "sudo usermod -aG dialout $USER, затем войти в систему заново"},
        {EBUSY, "Устройство занято", "Порт занят другой программой"},
        {EROFS, "Файловая система доступна только для чтения",
         "Файловая система доступна только для чтения"},
        {ENOSPC, "Нет места на диске", "Нет места на диске"},
        {EISDIR, "Это папка, а не файл", "Это папка, а не файл"},
        {ENOTDIR, "Часть пути не является папкой", "Часть пути не является папкой"},
        {ENXIO, "Нет такого устройства", "Нет такого устройства"},
        {ENOTTY, "Это устройство не последовательный порт",
         "Это устройство не последовательный порт"},
        {EIO, "Ошибка ввода-вывода", "Ошибка ввода-вывода: устройство не отвечает или отключено"},
        {EINVAL, "Недопустимое значение",
         "Устройство не принимает настройки последовательного порта"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SystemReason(c.code), c.file) << c.code;
        EXPECT_EQ(PortReason(c.code), c.port) << c.code;
    }
}

// No code that opening, configuring, reading or writing a port or a file can give comes out
// as a bare number or in the system's English.
TEST(SystemReason, EveryCodeOfThePortAndFileCallsIsRussian) {
    const int codes[] = {
        EPERM,   ENOENT, EINTR,  EIO,       ENXIO,   EAGAIN,     ENOMEM,
        EACCES,  EBUSY,  EEXIST, ENODEV,    ENOTDIR, EISDIR,     EINVAL,
        ENFILE,  EMFILE, ENOTTY, EFBIG,     ENOSPC,  EROFS,      ENAMETOOLONG,
#ifndef _WIN32
        ETXTBSY, EDQUOT, ELOOP,  EOVERFLOW, ENOLCK,  EOPNOTSUPP, ESTALE,
#endif
    };
    for (int code : codes) {
        for (const std::string& reason : {SystemReason(code), PortReason(code)}) {
            EXPECT_EQ(reason.find("Системная ошибка"), std::string::npos) << code;
            // Cyrillic letters take two bytes starting 0xD0 or 0xD1 in UTF-8.
            EXPECT_NE(reason.find('\xD0'), std::string::npos) << code << " " << reason;
        }
    }
}

// Any other code keeps its number and gains the system's own description of it.
TEST(SystemReason, AnyOtherCodeGivesTheNumberAndTheSystemsText) {
    const std::string systemText = std::strerror(ECHILD);
    EXPECT_EQ(SystemReason(ECHILD),
              "Системная ошибка " + std::to_string(ECHILD) + ": " + systemText);
    EXPECT_EQ(PortReason(ECHILD), SystemReason(ECHILD));
    const std::string unknown = SystemReason(0x7654);
    EXPECT_EQ(unknown.rfind("Системная ошибка 30292: ", 0), 0u) << unknown;
    EXPECT_GT(unknown.size(), std::string("Системная ошибка 30292: ").size()) << unknown;
}

} // namespace
