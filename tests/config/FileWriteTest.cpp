#include "FileWrite.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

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
    EXPECT_EQ(result.error, "Permission denied");
}

#endif

TEST(FileWrite, ReadsBackWhatItWrote) {
    TempDir dir;
    const std::string bytes("a\0b\r\n\xFF", 6);
    ASSERT_TRUE(WriteFileReplacing(dir.file("f"), bytes).ok);
    FileReadResult read = ReadWholeFile(dir.file("f"));
    EXPECT_TRUE(read.ok);
    EXPECT_EQ(read.data, bytes);
    EXPECT_EQ(ReadFileForUpdate(dir.file("f"), 3).data, std::string("a\0b", 3));
    FileReadResult missing = ReadWholeFile(dir.file("none"));
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.missing);
}

} // namespace
