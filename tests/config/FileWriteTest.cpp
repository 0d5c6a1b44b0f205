#include "platform/FileWrite.h"
#include "FileSizeLimit.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const std::string Old6k(6 * 1024, 'o');
const std::string New20k(20 * 1024, 'n');

#ifndef _WIN32 // POSIX directory permissions
// A directory the user may not create files in, e.g. beside an installed executable.
class LockedDirectory : public testing::Test {
protected:
    void SetUp() override {
        if (geteuid() == 0) {
            GTEST_SKIP() << "root may write anywhere";
        }
        writable = dir.write("Tarnix.ini", "[Options]\r\nPort=COM1\r\n");
        chmod(dir.path().c_str(), 0555);
    }
    void TearDown() override { chmod(dir.path().c_str(), 0755); }

    TempDir dir;
    std::string writable;
};

TEST_F(LockedDirectory, WritableFileIsWrittenInPlace) {
    FileIoResult result = WriteFileReplacing(writable, "[Options]\r\nPort=COM2\r\n");
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(TempDir::read(writable), "[Options]\r\nPort=COM2\r\n");
}

TEST_F(LockedDirectory, NewFileFailsWithTheSystemsReason) {
    FileIoResult result = WriteFileReplacing(dir.file("new.ini"), "x");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "Доступ запрещён");
}

TEST_F(LockedDirectory, FullDiskKeepsTheOldFile) {
    chmod(dir.path().c_str(), 0755);
    const std::string image = dir.write("image.bin", Old6k);
    chmod(dir.path().c_str(), 0555);
    FileSizeLimit full(8 * 1024);
    EXPECT_FALSE(WriteFileReplacing(image, New20k).ok);
    EXPECT_EQ(TempDir::read(image), Old6k);
}

// The in-place write on its own, as any user: the reservation fails before a byte is written.
TEST(FileWriteInPlace, FullDiskKeepsTheOldFileAndShorterDataStillFits) {
    TempDir dir;
    const std::string image = dir.write("image.bin", Old6k);
    FileSizeLimit full(8 * 1024);
    FileIoResult result = WriteFileInPlace(image, New20k);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, "Файл слишком велик");
    EXPECT_EQ(TempDir::read(image), Old6k);

    ASSERT_TRUE(WriteFileInPlace(image, "short").ok);
    EXPECT_EQ(TempDir::read(image), "short");
}

#endif

TEST(FileWrite, ReadsBackWhatItWrote) {
    TempDir dir;
    const std::string bytes("a\0b\r\n\xFF", 6);
    ASSERT_TRUE(WriteFileReplacing(dir.file("f"), bytes).ok);
    FileReadResult read = ReadWholeFile(dir.file("f"), 100);
    EXPECT_TRUE(read.ok);
    EXPECT_EQ(read.data, bytes);
    FileReadResult start = ReadFileStart(dir.file("f"), 3);
    EXPECT_EQ(start.data, std::string("a\0b", 3));
    EXPECT_EQ(start.fileSize, 6u);
    FileReadResult missing = ReadWholeFile(dir.file("none"), 100);
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.missing);
}

TEST(FileWrite, NamesWithCyrillicLettersAndSpacesWriteAndRead) {
    TempDir dir;
    std::filesystem::create_directory(PathFromUtf8(dir.file("Папка с пробелом")));
    const std::string path = dir.file("Папка с пробелом/образ прошивки.hex");
    ASSERT_TRUE(WriteFileReplacing(path, "first").ok);
    ASSERT_TRUE(WriteFileReplacing(path, "second").ok);
    EXPECT_EQ(ReadWholeFile(path, 100).data, "second");
    EXPECT_EQ(TempDir::read(path), "second");
}

TEST(FileWrite, LongestLegalNameSaves) {
    TempDir dir;
    const std::string path = dir.file(std::string(246, 'x') + ".hex"); // 250 bytes
    ASSERT_TRUE(WriteFileReplacing(path, "first").ok);
    FileIoResult again = WriteFileReplacing(path, "second");
    EXPECT_TRUE(again.ok) << again.error;
    EXPECT_EQ(TempDir::read(path), "second");
}

#ifndef _WIN32 // POSIX owners, modes, pipes and devices
TEST(FileWrite, ReplacingKeepsModeOwnerAndGroup) {
    TempDir dir;
    const std::string path = dir.write("image.bin", "old");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    const bool root = geteuid() == 0;
    // Root may give the file away, as a program run with sudo meets a user's file.
    const uid_t owner = root ? 4321 : geteuid();
    const gid_t group = root ? 8765 : getegid();
    ASSERT_EQ(chown(path.c_str(), owner, group), 0);
    ASSERT_TRUE(WriteFileReplacing(path, "new").ok);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_uid, owner);
    EXPECT_EQ(st.st_gid, group);
    EXPECT_EQ(TempDir::read(path), "new");
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

// A file whose mode has no write bit keeps its bytes whoever runs the program: root included,
// for whom access() answers "writable" to everything. Both ways in are refused, and a folder
// the user may not write does not change that.
TEST(FileWrite, FileWithNoWriteBitIsRefusedAndKeepsItsBytes) {
    for (const mode_t mode : {0444, 0400, 0555}) {
        TempDir dir;
        const std::string path = dir.write("ro.bin", Old6k);
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        FileIoResult replaced = WriteFileReplacing(path, New20k);
        EXPECT_FALSE(replaced.ok) << std::oct << mode;
        EXPECT_EQ(replaced.error, "Доступ запрещён") << std::oct << mode;
        FileIoResult inPlace = WriteFileInPlace(path, "short");
        EXPECT_FALSE(inPlace.ok) << std::oct << mode;
        EXPECT_EQ(inPlace.error, "Доступ запрещён") << std::oct << mode;
        EXPECT_EQ(TempDir::read(path), Old6k) << std::oct << mode;
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    }
}

// One write bit, the group's or the others', is enough for the owner who may write (root here).
TEST(FileWrite, FileWritableByGroupOrOthersIsReplacedByRoot) {
    if (geteuid() != 0)
        GTEST_SKIP() << "only root may write a file whose owner bits forbid it";
    for (const mode_t mode : {0464, 0446}) {
        TempDir dir;
        const std::string path = dir.write("image.bin", Old6k);
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        FileIoResult result = WriteFileReplacing(path, "new");
        EXPECT_TRUE(result.ok) << std::oct << mode << " " << result.error;
        EXPECT_EQ(TempDir::read(path), "new");
    }
}

// What is not a regular file is neither read nor replaced, and nothing waits on a pipe.
TEST(FileWrite, DirectoriesDevicesAndPipesAreRefused) {
    TempDir dir;
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {fifo, FileRefusal::NotRegular},
        {"/dev/null", FileRefusal::NotRegular},
        {dir.path(), "Это папка, а не файл"},
    };
    for (const Case& c : cases) {
        FileReadResult whole = ReadWholeFile(c.path, 100);
        EXPECT_FALSE(whole.ok) << c.path;
        EXPECT_EQ(whole.error, c.reason) << c.path;
        EXPECT_EQ(ReadFileStart(c.path, 100).error, c.reason) << c.path;
    }
    EXPECT_EQ(WriteFileReplacing(fifo, "x").error, FileRefusal::NotRegular);
    EXPECT_EQ(WriteFileReplacing(dir.path(), "x").error, "Это папка, а не файл");
    struct stat st {};
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}
#endif

TEST(FileWrite, WholeReadStopsAtItsLimit) {
    TempDir dir;
    const std::string path = dir.write("f", "12345");
    EXPECT_TRUE(ReadWholeFile(path, 5).ok);
    FileReadResult over = ReadWholeFile(path, 4);
    EXPECT_FALSE(over.ok);
    EXPECT_EQ(over.error, "Файл слишком велик: больше 4 байт");
    EXPECT_TRUE(over.data.empty());
}

} // namespace
