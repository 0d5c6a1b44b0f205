// Which files the jobs of one run read and write: one file per port for a gang read, and no
// file written twice or a byte log over a file of the run.

#include "cli/JobPaths.h"
#include "../files/TempDir.h"
#include "TestBytes.h"
#include "cli/CliTexts.h"

#include <gtest/gtest.h>

#include <filesystem>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

// Checks how PlanJobFiles turns the options and the number of ports into the paths of each job,
// without running one. A plan holds either one job per port or an error with no jobs, so the tests
// look at both sides. NumberedPath gives a gang's files their names, and clashes are looked for
// among the names after numbering. Most tests use real files and links in a temporary folder,
// because the answer depends on which file a path leads to; the refusal tests also check that
// planning leaves the existing files as they were.
struct NumberCase {
    const char* name;
    std::string path;
    std::string numbered; // as the second port's file
};

class Numbered : public testing::TestWithParam<NumberCase> {};

TEST_P(Numbered, PutsTheNumberBeforeTheExtension) {
    EXPECT_EQ(NumberedPath(GetParam().path, 2), GetParam().numbered);
}

// The number goes before the last dot of the file's name, and dots in folder names do not count. A
// dot that starts the name or ends it begins no extension, so the number is appended: "out."
// becomes "out..2", not "out.2.".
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
    // Sets only the three fields these tests need; the log and the counter keep their defaults and
    // take no part in the comparison.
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
    // Numbers start at 1 and follow the index of the port, so the first port's file is out.1.bin
    // and no job writes plain out.bin. The traces are numbered in the same way.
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
    // A single port gets no number, and the relative names come back unchanged as text rather than
    // as full paths.
    const JobPlan plan = PlanJobFiles(options(CliOperation::Read, "out.bin", "line.txt"), 1);
    ASSERT_EQ(plan.jobs.size(), 1u);
    EXPECT_EQ(plan.jobs[0].file, "out.bin");
    EXPECT_EQ(plan.jobs[0].trace, "line.txt");
}

TEST_F(JobFilesPlan, GangWriteReadsTheSameFileOnEveryPort) {
    // A write only reads its file, so the ports can share it and it is not numbered. The empty
    // trace must stay empty: numbering it would turn "no trace" into a file called ".2".
    const JobPlan plan = PlanJobFiles(options(CliOperation::Write, "fw.hex", ""), 2);
    ASSERT_EQ(plan.jobs.size(), 2u);
    EXPECT_EQ(plan.jobs[0].file, "fw.hex");
    EXPECT_EQ(plan.jobs[1].file, "fw.hex");
    EXPECT_EQ(plan.jobs[1].trace, "");
}

TEST_F(JobFilesPlan, ByteLogOverAFileOfTheRunIsRefused) {
    const std::string fw = dir.write("fw.hex", ":00000001FF\r\n");
    std::error_code linked;
    // Two names for one file with nothing in the text to connect them; only asking the file system
    // whether they are the same file can tell.
    std::filesystem::create_hard_link(PathFromUtf8(fw), PathFromUtf8(dir.file("link.hex")), linked);
    ASSERT_FALSE(linked) << linked.message();
    // The last two rows clash only through numbering. For two ports, "out" as both output and
    // trace gives out.1 and out.2 twice over. A trace named fw.hex becomes fw.1.hex and fw.2.hex,
    // and the second is the input, although the two options differ.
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
    // Needed by the row that goes through /sub/../, since the system resolves ".." only through a
    // folder that exists. Making it after the table is early enough, as the rows hold only text.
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
    // A trace opened for writing would have emptied the firmware file, so the refusal has to come
    // before anything is opened.
    EXPECT_EQ(TempDir::read(fw), ":00000001FF\r\n") << "nothing truncated";
}

TEST_F(JobFilesPlan, TwoJobsWritingOneFileAreRefused) {
    // The second port's file is a link to the first's: both reads would end in one file.
    dir.write("out.1.bin", "");
    std::error_code linked;
    // The target is relative to the link's own folder, so out.2.bin leads to the out.1.bin just
    // written. For two ports, out.bin is numbered into exactly these two names.
    std::filesystem::create_symlink("out.1.bin", PathFromUtf8(dir.file("out.2.bin")), linked);
    if (linked)
        GTEST_SKIP() << "no symbolic links here: " << linked.message();
    const JobPlan plan = PlanJobFiles(options(CliOperation::Read, dir.file("out.bin"), ""), 2);
    EXPECT_TRUE(plan.jobs.empty());
    EXPECT_NE(plan.error.find("Два задания записали бы один и тот же файл: "), std::string::npos)
        << plan.error;
}

} // namespace

// The log, the counter and the traces against each other and the files of the operation:
// compared as the files they are, not as the text that names them.
class RoleFilesPlan : public testing::Test {
protected:
    // The tables fill this by position, so the order of the fields matters: swapping trace and log
    // would still compile and test other clashes. The number of ports comes last and may be left
    // out, which means one.
    struct Roles {
        CliOperation operation = CliOperation::Write;
        std::string file;
        std::string trace;
        std::string log;
        std::string counter;
        std::size_t ports = 1;
    };
    // Passes the roles on unchanged; the counter travels as serialFile, the value of
    // --serial-file.
    static CliOptions options(const Roles& roles) {
        CliOptions o;
        o.operation = roles.operation;
        o.file = roles.file;
        o.trace = roles.trace;
        o.log = roles.log;
        o.serialFile = roles.counter;
        return o;
    }
    TempDir dir;
};

TEST_F(RoleFilesPlan, OneFileForTwoRolesIsRefusedBeforeAnythingIsMade) {
    const std::string image = dir.write("a.bin", "\x01\x02");
    std::filesystem::create_hard_link(PathFromUtf8(image), PathFromUtf8(dir.file("hard.bin")));
    std::filesystem::create_directory(PathFromUtf8(dir.file("sub")));
#ifndef _WIN32
    std::filesystem::create_symlink("a.bin", PathFromUtf8(dir.file("soft.bin")));
    // This link is dangling, because c.txt is not made. The check must follow it to the missing
    // target to see that the log and the counter would become one file.
    std::filesystem::create_symlink("c.txt", PathFromUtf8(dir.file("to-counter")));
#endif
    const std::string counter = dir.file("c.txt"); // not made yet
    // Both names must appear in the error, so the user learns which two options clash. The
    // operation's own file has no option to name and is called by OperationFileRole.
    struct Case {
        const char* what;
        Roles roles;
        const char* first;
        std::string second;
    } cases[] = {
        {"log over the image written",
         {CliOperation::Write, image, "", image, ""},
         "--log",
         CliTexts::OperationFileRole},
        {"log over the image by a hard link",
         {CliOperation::Verify, image, "", dir.file("hard.bin"), ""},
         "--log",
         CliTexts::OperationFileRole},
        {"log and trace",
         {CliOperation::Identify, "", dir.file("t.txt"), dir.file("t.txt"), ""},
         "--log",
         "--trace"},
        {"log and counter, both still to come",
         {CliOperation::Write, image, "", counter, dir.path() + "/sub/../c.txt"},
         "--log",
         "--serial-file"},
        {"counter over the image",
         {CliOperation::Write, image, "", "", image},
         "--serial-file",
         CliTexts::OperationFileRole},
        {"log over a gang read's second file",
         {CliOperation::Read, dir.file("out.bin"), "", dir.file("out.2.bin"), "", 2},
         "--log",
         CliTexts::OperationFileRole},
        {"counter and a gang's second trace",
         {CliOperation::Identify, "", dir.file("line.txt"), "", dir.file("line.2.txt"), 2},
         "--serial-file",
         "--trace"},
#ifndef _WIN32
        {"log over the image by a symbolic link",
         {CliOperation::Write, image, "", dir.file("soft.bin"), ""},
         "--log",
         CliTexts::OperationFileRole},
        {"log through a link to the counter still to come",
         {CliOperation::Write, image, "", dir.file("to-counter"), counter},
         "--log",
         "--serial-file"},
#endif
    };
    for (const Case& c : cases) {
        const JobPlan plan = PlanJobFiles(options(c.roles), c.roles.ports);
        EXPECT_TRUE(plan.jobs.empty()) << c.what;
        EXPECT_NE(plan.error.find(c.first), std::string::npos) << c.what << ": " << plan.error;
        EXPECT_NE(plan.error.find(c.second), std::string::npos) << c.what << ": " << plan.error;
    }
    EXPECT_EQ(TempDir::read(image), "\x01\x02");
    // Even opening the counter to append would have created it, so its absence shows that the plan
    // was refused without touching it.
    EXPECT_FALSE(std::filesystem::exists(PathFromUtf8(counter)));
}

// Three ports share the image they read, and one log and one counter serve the whole run; only the
// trace is numbered, t.1.txt to t.3.txt. A log that already exists is no reason to refuse.
TEST_F(RoleFilesPlan, DistinctFilesPass) {
    const std::string image = dir.write("a.bin", "\x01");
    dir.write("log.csv", "time\n");
    const JobPlan plan = PlanJobFiles(options({CliOperation::Write, image, dir.file("t.txt"),
                                               dir.file("log.csv"), dir.file("c.txt")}),
                                      3);
    EXPECT_EQ(plan.error, "");
    EXPECT_EQ(plan.jobs.size(), 3u);
}

#ifndef _WIN32
TEST_F(RoleFilesPlan, RecordsMustBeRegularFiles) {
    const std::string fifo = dir.file("pipe");
    // Opening a pipe to write can block until someone reads it, so its kind has to be found from
    // the file's status, without opening it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The kind is judged at the end of the link, while the error names the link as the user gave
    // it, as the expected path in the table shows.
    std::filesystem::create_symlink("pipe", PathFromUtf8(dir.file("to-pipe")));
    std::filesystem::create_directory(PathFromUtf8(dir.file("folder")));
    // Option and path go into the exact text expected, so each row also checks that the right
    // option is blamed. The /dev rows are character devices: they accept being opened, but are not
    // regular files and cannot keep a record.
    struct Case {
        const char* what;
        Roles roles;
        const char* option;
        std::string path;
    } cases[] = {
        {"a pipe as the log", {CliOperation::Identify, "", "", fifo, ""}, "--log", fifo},
        {"a link to a pipe as the trace",
         {CliOperation::Identify, "", dir.file("to-pipe"), "", ""},
         "--trace",
         dir.file("to-pipe")},
        {"a pipe as the counter",
         {CliOperation::Identify, "", "", "", fifo},
         "--serial-file",
         fifo},
        {"a folder as the trace",
         {CliOperation::Identify, "", dir.file("folder"), "", ""},
         "--trace",
         dir.file("folder")},
        {"/dev/null as the log",
         {CliOperation::Identify, "", "", "/dev/null", ""},
         "--log",
         "/dev/null"},
        {"/dev/full as the log",
         {CliOperation::Identify, "", "", "/dev/full", ""},
         "--log",
         "/dev/full"},
    };
    for (const Case& c : cases) {
        const JobPlan plan = PlanJobFiles(options(c.roles), 1);
        EXPECT_TRUE(plan.jobs.empty()) << c.what;
        EXPECT_EQ(plan.error, CliTexts::NotRegularFile(c.option, c.path)) << c.what;
    }
}
#endif
