#include "SystemReason.h"

#include <gtest/gtest.h>

#include <cerrno>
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
        {0x7654, "Системная ошибка 30292", "Системная ошибка 30292"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SystemReason(c.code), c.file) << c.code;
        EXPECT_EQ(PortReason(c.code), c.port) << c.code;
    }
}

} // namespace
