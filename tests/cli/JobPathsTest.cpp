// Which files the jobs of one run read and write: one file per port for a gang read, and no
// file written twice or a byte log over a file of the run.

#include "cli/JobPaths.h"
#include "../files/TempDir.h"
#include "TestBytes.h"
#include "cli/CliTexts.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct NumberCase {
    const char* name;
    std::string path;
    std::string numbered; // as the second port's file
};

class Numbered : public testing::TestWithParam<NumberCase> {};

TEST_P(Numbered, PutsTheNumberBeforeTheExtension) {
    EXPECT_EQ(NumberedPath(GetParam().path, 2), GetParam().numbered);
}

const NumberCase NumberCases[] = {
    {"Extension", "out.bin", "out.2.bin"},
    {"NoExtension", "out", "out.2"},
    {"LastExtensionOnly", "fw.tar.hex", "fw.tar.2.hex"},
    {"DotInTheFolderOnly", "out.d/fw", "out.d/fw.2"},
    {"FolderAndExtension", "/tmp/x.y/fw.hex", "/tmp/x.y/fw.2.hex"},
    {"HiddenName", "dir/.trace", "dir/.trace.2"},
    {"TrailingDot", "out.", "out..2"},
};
INSTANTIATE_TEST_SUITE_P(Cli, Numbered, testing::ValuesIn(NumberCases), CaseName<NumberCase>);

class JobFilesPlan : public testing::Test {
protected:
    CliOptions options(CliOperation operation, std::string file, std::string trace) {
        CliOptions o;
        o.operation = operation;
        o.file = std::move(file);
        o.trace = std::move(trace);
        return o;
    }
    TempDir dir;
};

TEST_F(JobFilesPlan, GangReadWritesOneFilePerPortInTheOrderOfThePorts) {
    const JobPlan plan =
        PlanJobFiles(options(CliOperation::Read, dir.file("out.bin"), dir.file("line.txt")), 3);
    ASSERT_EQ(plan.error, "");
    ASSERT_EQ(plan.jobs.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        EXPECT_EQ(plan.jobs[i].file, dir.file("out." + n + ".bin"));
        EXPECT_EQ(plan.jobs[i].trace, dir.file("line." + n + ".txt"));
    }
}

TEST_F(JobFilesPlan, OnePortKeepsTheNamesAsGiven) {
    const JobPlan plan = PlanJobFiles(options(CliOperation::Read, "out.bin", "line.txt"), 1);
    ASSERT_EQ(plan.jobs.size(), 1u);
    EXPECT_EQ(plan.jobs[0].file, "out.bin");
    EXPECT_EQ(plan.jobs[0].trace, "line.txt");
}

TEST_F(JobFilesPlan, GangWriteReadsTheSameFileOnEveryPort) {
    const JobPlan plan = PlanJobFiles(options(CliOperation::Write, "fw.hex", ""), 2);
    ASSERT_EQ(plan.jobs.size(), 2u);
    EXPECT_EQ(plan.jobs[0].file, "fw.hex");
    EXPECT_EQ(plan.jobs[1].file, "fw.hex");
    EXPECT_EQ(plan.jobs[1].trace, "");
}

TEST_F(JobFilesPlan, ByteLogOverAFileOfTheRunIsRefused) {
    const std::string fw = dir.write("fw.hex", ":00000001FF\r\n");
    std::error_code linked;
    std::filesystem::create_hard_link(PathFromUtf8(fw), PathFromUtf8(dir.file("link.hex")), linked);
    ASSERT_FALSE(linked) << linked.message();
    struct Case {
        const char* what;
        CliOptions options;
        std::size_t ports;
    } cases[] = {
        {"the input", options(CliOperation::Write, fw, fw), 1},
        {"the input spelt otherwise", options(CliOperation::Verify, fw, dir.path() + "/./fw.hex"),
         1},
        {"the input by a hard link", options(CliOperation::Write, fw, dir.file("link.hex")), 1},
        {"the output still to come",
         options(CliOperation::Read, dir.file("new.bin"), dir.path() + "/sub/../new.bin"), 1},
        {"a numbered output", options(CliOperation::Read, dir.file("out"), dir.file("out")), 2},
        {"the input of a gang", options(CliOperation::Write, dir.file("fw.2.hex"), fw), 2},
    };
    std::filesystem::create_directory(PathFromUtf8(dir.file("sub")));
    for (const Case& c : cases) {
        const JobPlan plan = PlanJobFiles(c.options, c.ports);
        EXPECT_TRUE(plan.jobs.empty()) << c.what;
        EXPECT_NE(
            plan.error.find(
                "Протокол линии не может писать в файл, который читает или записывает задание: "),
            std::string::npos)
            << c.what;
    }
    EXPECT_EQ(TempDir::read(fw), ":00000001FF\r\n") << "nothing truncated";
}

TEST_F(JobFilesPlan, TwoJobsWritingOneFileAreRefused) {
    // The second port's file is a link to the first's: both reads would end in one file.
    dir.write("out.1.bin", "");
    std::error_code linked;
    std::filesystem::create_symlink("out.1.bin", PathFromUtf8(dir.file("out.2.bin")), linked);
    if (linked)
        GTEST_SKIP() << "no symbolic links here: " << linked.message();
    const JobPlan plan = PlanJobFiles(options(CliOperation::Read, dir.file("out.bin"), ""), 2);
    EXPECT_TRUE(plan.jobs.empty());
    EXPECT_NE(plan.error.find("Два задания записали бы один и тот же файл: "), std::string::npos)
        << plan.error;
}

} // namespace
