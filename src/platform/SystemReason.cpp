#include "SystemReason.h"

#include <cerrno>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

namespace {

constexpr const char* NotFound = "Нет такого файла или папки";
constexpr const char* AccessDenied = "Доступ запрещён";
constexpr const char* Busy = "Устройство занято";
constexpr const char* ReadOnlyFs = "Файловая система доступна только для чтения";
constexpr const char* DiskFull = "Нет места на диске";
constexpr const char* IsDirectory = "Это папка, а не файл";
constexpr const char* NotDirectory = "Часть пути не является папкой";
constexpr const char* NameTooLong = "Слишком длинное имя файла";
constexpr const char* NoDevice = "Нет такого устройства";

constexpr const char* PortNotFound = "Нет такого устройства";
constexpr const char* PortAccessDenied =
    "Доступ запрещён. Чтобы открывать порты, пользователь должен входить в группу dialout: "
    "sudo usermod -aG dialout $USER, затем войти в систему заново";
constexpr const char* PortBusy = "Порт занят другой программой";

std::string Unknown(long long code) {
    return "Системная ошибка " + std::to_string(code);
}

} // namespace

std::string SystemReason(int code) {
    switch (code) {
    case ENOENT:
        return NotFound;
    case EACCES:
    case EPERM:
        return AccessDenied;
    case EBUSY:
        return Busy;
    case EROFS:
        return ReadOnlyFs;
    case ENOSPC:
        return DiskFull;
#ifdef EDQUOT
    case EDQUOT:
        return "Превышена дисковая квота";
#endif
    case EFBIG:
        return "Файл слишком велик";
    case EISDIR:
        return IsDirectory;
    case ENOTDIR:
        return NotDirectory;
    case ENAMETOOLONG:
        return NameTooLong;
    case EEXIST:
        return "Файл уже существует";
    case EIO:
        return "Ошибка ввода-вывода";
    case ENXIO:
    case ENODEV:
        return NoDevice;
#ifdef ELOOP
    case ELOOP:
        return "Слишком много символических ссылок в пути";
#endif
    case EMFILE:
    case ENFILE:
        return "Открыто слишком много файлов";
    case EINVAL:
        return "Недопустимое значение";
    default:
        break;
    }
    return Unknown(code);
}

std::string PortReason(int code) {
    switch (code) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
        return PortNotFound;
    case EACCES:
    case EPERM:
        return PortAccessDenied;
    case EBUSY:
        return PortBusy;
    default:
        break;
    }
    return SystemReason(code);
}

#ifdef _WIN32

std::string SystemReasonWin32(unsigned long code) {
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
        return NotFound;
    case ERROR_PATH_NOT_FOUND:
        return "Путь не найден";
    case ERROR_ACCESS_DENIED:
        return AccessDenied;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return "Файл занят другой программой";
    case ERROR_WRITE_PROTECT:
        return "Диск защищён от записи";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return DiskFull;
    case ERROR_FILENAME_EXCED_RANGE:
        return NameTooLong;
    case ERROR_INVALID_NAME:
        return "Недопустимое имя файла";
    case ERROR_DIRECTORY:
        return NotDirectory;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return "Файл уже существует";
    case ERROR_NOT_READY:
        return "Устройство не готово";
    case ERROR_GEN_FAILURE:
        return "Устройство не работает";
    default:
        break;
    }
    return Unknown(static_cast<long long>(code));
}

std::string PortReasonWin32(unsigned long code) {
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return PortNotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
        return PortBusy;
    default:
        break;
    }
    return SystemReasonWin32(code);
}

#endif
