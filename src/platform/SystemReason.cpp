/*
 * Turns errno values and Windows error codes into messages for the user. The port functions first
 * pick out the codes that need other words for a serial device and pass the rest to the general
 * function for the same kind of code. The general functions look the code up in a switch, and for
 * an unlisted one they join its number with the system's own description. Nothing is kept between
 * calls, so there is no order of calls to respect.
 */
#include "platform/SystemReason.h"

#include "i18n/Format.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#endif

namespace {

constexpr Text NotFound = Text("Нет такого файла или папки");
constexpr Text AccessDenied = Text("Доступ запрещён");
constexpr Text Busy = Text("Устройство занято");
constexpr Text ReadOnlyFs = Text("Файловая система доступна только для чтения");
constexpr Text DiskFull = Text("Нет места на диске");
constexpr Text IsDirectory = Text("Это папка, а не файл");
constexpr Text NotDirectory = Text("Часть пути не является папкой");
constexpr Text NameTooLong = Text("Слишком длинное имя файла");
constexpr Text NoDevice = Text("Нет такого устройства");

constexpr Text PortNotFound = Text("Нет такого устройства");
// PortReasonWin32 answers a denied open with PortBusy instead, so this advice about a group
// belongs to errno values alone.
constexpr Text PortAccessDenied =
    Text("Доступ запрещён. Чтобы открывать порты, пользователь должен входить в группу dialout: "
         "sudo usermod -aG dialout $USER, затем войти в систему заново");
constexpr Text PortBusy = Text("Порт занят другой программой");

constexpr Text NotSerialPort = Text("Это устройство не последовательный порт");

// An empty description drops the colon too, so the message does not end in a dangling separator.
// The long long parameter holds both an int errno and an unsigned Windows code without changing
// the value.
std::string Numbered(long long code, const std::string& systemText) {
    if (systemText.empty())
        return Format(Text("Системная ошибка %1"), code);
    return Format(Text("Системная ошибка %1: %2"), code, systemText);
}

#ifndef _WIN32
// strerror_r comes in two shapes: GNU returns the text, POSIX fills the buffer.
[[maybe_unused]] const char* TextOf(const char* returned, const char*) {
    return returned;
}
// The type that strerror_r returns selects the overload, so the call in SystemText compiles with
// either shape. The other overload then goes unused, hence maybe_unused.
[[maybe_unused]] const char* TextOf(int returned, const char* buffer) {
    // A nonzero result means there is no usable text; the empty string makes Numbered print the
    // code alone.
    return returned == 0 ? buffer : "";
}
#endif

// Jobs run in threads, so the system's text comes from the reentrant call.
std::string SystemText(int code) {
    char buffer[256] = {};
#ifdef _WIN32
    if (strerror_s(buffer, sizeof buffer, code) != 0)
        return {};
    return buffer;
#else
    // The GNU form may return a fixed string and leave the buffer untouched, so the returned
    // pointer must be used, not the buffer. The text is copied into the std::string before the
    // buffer goes away.
    return TextOf(strerror_r(code, buffer, sizeof buffer), buffer);
#endif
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
#ifdef ETXTBSY
    case ETXTBSY:
        return Text("Файл занят: это запущенная программа");
#endif
    // EWOULDBLOCK gets its own label only where its value differs, because two case labels of
    // equal value do not compile. On x86 Linux both are 11, so this label serves both. ENOTSUP
    // below is guarded for the same reason.
    case EAGAIN:
#if defined(EWOULDBLOCK) && EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
        return Text("Ресурс временно недоступен, попробуйте ещё раз");
    // PortReason has no case for this code and relies on this one when a device is not a terminal.
    case ENOTTY:
        return NotSerialPort;
    case EINTR:
        return Text("Операция прервана сигналом");
    case ENOMEM:
        return Text("Недостаточно памяти");
#ifdef EOVERFLOW
    case EOVERFLOW:
        return Text("Файл слишком велик для этой системы");
#endif
#ifdef ENOLCK
    case ENOLCK:
        return Text("Система не может заблокировать файл");
#endif
#ifdef EOPNOTSUPP
    case EOPNOTSUPP:
#if defined(ENOTSUP) && ENOTSUP != EOPNOTSUPP
    case ENOTSUP:
#endif
        return Text("Операция не поддерживается");
#endif
#ifdef ESTALE
    case ESTALE:
        return Text("Файл на сетевом диске больше недоступен");
#endif
    case EROFS:
        return ReadOnlyFs;
    case ENOSPC:
        return DiskFull;
#ifdef EDQUOT
    case EDQUOT:
        return Text("Превышена дисковая квота");
#endif
    case EFBIG:
        return Text("Файл слишком велик");
    case EISDIR:
        return IsDirectory;
    case ENOTDIR:
        return NotDirectory;
    case ENAMETOOLONG:
        return NameTooLong;
    case EEXIST:
        return Text("Файл уже существует");
    case EIO:
        return Text("Ошибка ввода-вывода");
    case ENXIO:
    case ENODEV:
        return NoDevice;
#ifdef ELOOP
    case ELOOP:
        return Text("Слишком много символических ссылок в пути");
#endif
    case EMFILE:
    case ENFILE:
        return Text("Открыто слишком много файлов");
    case EINVAL:
        return Text("Недопустимое значение");
    default:
        break;
    }
    return Numbered(code, SystemText(code));
}

// Lists just the codes whose wording differs for a port; the rest, such as EMFILE, get the general
// text from SystemReason. A code added there therefore reaches ports as well, unless it has a case
// here.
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
    case EIO:
        return Text("Ошибка ввода-вывода: устройство не отвечает или отключено");
    case EINVAL:
        return Text("Устройство не принимает настройки последовательного порта");
    default:
        break;
    }
    return SystemReason(code);
}

#ifdef _WIN32

namespace {

// The system's own description, in its language, without the trailing line break.
std::string SystemTextWin32(unsigned long code) {
    wchar_t* text = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address
    // through the cast pointer, so it must be released with LocalFree.
    // FORMAT_MESSAGE_IGNORE_INSERTS leaves placeholders in the message alone, as no arguments are
    // passed for them.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0 || text == nullptr)
        return {};
    std::string utf8;
    // The first call only measures. Since the length is given explicitly, no terminating zero is
    // counted, and the string ends up with exactly the bytes of the text.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0,
                                         nullptr, nullptr);
    if (size > 0) {
        utf8.resize(static_cast<std::size_t>(size));
        WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), utf8.data(), size, nullptr,
                            nullptr);
    }
    LocalFree(text);
    // Full stops go as well, so "Access is denied.\r\n" becomes "Access is denied". Trimming byte
    // by byte cannot split a character, because UTF-8 never uses these values inside a multibyte
    // sequence.
    while (!utf8.empty() &&
           (utf8.back() == '\n' || utf8.back() == '\r' || utf8.back() == ' ' || utf8.back() == '.'))
        utf8.pop_back();
    return utf8;
}

} // namespace

std::string SystemReasonWin32(unsigned long code) {
    switch (code) {
    case ERROR_FILE_NOT_FOUND:
        return NotFound;
    case ERROR_PATH_NOT_FOUND:
        return Text("Путь не найден");
    case ERROR_ACCESS_DENIED:
        return AccessDenied;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return Text("Файл занят другой программой");
    case ERROR_WRITE_PROTECT:
        return Text("Диск защищён от записи");
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return DiskFull;
    case ERROR_FILENAME_EXCED_RANGE:
        return NameTooLong;
    case ERROR_INVALID_NAME:
        return Text("Недопустимое имя файла");
    case ERROR_DIRECTORY:
        return NotDirectory;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return Text("Файл уже существует");
    case ERROR_NOT_READY:
        return Text("Устройство не готово");
    case ERROR_GEN_FAILURE:
        return Text("Устройство не работает");
    default:
        break;
    }
    return Numbered(static_cast<long long>(code), SystemTextWin32(code));
}

// A sharing violation would be called a busy file by SystemReasonWin32, so it is caught here first
// and named a busy port.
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
