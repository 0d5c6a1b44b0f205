/*
 * Checks that a traced port gives its caller what the wrapped port gives, while a log gets lines
 * about each call. A scripted port sits inside the TracingPort and hands out prepared results, so
 * a test fixes what the line does and then compares the caller's view with the file. The log is
 * also read back through ParseLineBytes, which ties the written format to its reader.
 */
#include "platform/TracingPort.h"
#include "TempPath.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

using Bytes = std::vector<uint8_t>;

// A port that answers each call with the next scripted result: for a read the bytes it
// delivers (or -1), for a write how many it takes (or -1).
class ScriptedPort : public SerialPort {
public:
    // The result is what the call returns. For a read it must equal the number of bytes, and these
    // must fit the caller's buffer.
    struct Answer {
        int result;
        Bytes bytes; // reads only
    };

    bool configure() override { return configureOk; }
    bool discardInput() override { return discardOk; }
    int read(uint8_t* data, int count) override {
        Answer answer = next();
        std::copy(answer.bytes.begin(), answer.bytes.end(), data);
        EXPECT_LE(answer.result, count);
        return answer.result;
    }
    int write(const uint8_t* data, int count) override {
        // Notes all the bytes offered, even when the scripted answer takes fewer, so this shows
        // what was passed on and not what got through.
        written.insert(written.end(), data, data + count);
        return next().result;
    }

    std::deque<Answer> script;
    Bytes written;
    bool configureOk = true;
    bool discardOk = true;

private:
    Answer next() {
        EXPECT_FALSE(script.empty());
        // An unexpected call fails the test but still gets an answer, since front() of an empty
        // deque is undefined.
        if (script.empty())
            return {-1, {}};
        Answer answer = script.front();
        script.pop_front();
        return answer;
    }
};

// The log's lines with their time stamps checked and taken off.
std::vector<std::string> logLines(const std::string& path) {
    // The tests call this with the log still open, so each line has to reach the file as it is
    // written and not wait for close().
    std::ifstream file(path);
    std::vector<std::string> lines;
    // Group 1 is the stamp with exactly three decimals, group 2 the rest: "  12.345 W 09" gives
    // 12.345 and "W 09".
    static const std::regex stamped(R"( *([0-9]+\.[0-9]{3}) (.*))");
    double last = 0;
    for (std::string line; std::getline(file, line);) {
        std::smatch match;
        if (!std::regex_match(line, match, stamped)) {
            ADD_FAILURE() << "no time stamp: " << line;
            continue;
        }
        const double ms = std::stod(match[1]);
        // Two lines may share a stamp, but time must not run back.
        EXPECT_GE(ms, last) << line;
        last = ms;
        lines.push_back(match[2]);
    }
    return lines;
}

class TracingPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<ScriptedPort>();
        // Taken before the move below hands ownership to the TracingPort; it stays valid as long
        // as port lives.
        inner = owned.get();
        ASSERT_TRUE(log.open(path)) << log.error();
        port = std::make_unique<TracingPort>(std::move(owned), log);
    }
    void TearDown() override { std::remove(path.c_str()); }

    const std::string path = UniqueTempPath("tarnix_byte_log");
    // Declared before port and so destroyed after it, because the port writes to this log.
    ByteLog log;
    ScriptedPort* inner = nullptr;
    std::unique_ptr<TracingPort> port;
};

TEST_F(TracingPortTest, PassesEveryCallThroughAndLogsIt) {
    // One entry for each read or write below, in the order of the calls; configure() takes none.
    inner->script = {{1, {}},  {2, {0x89, 0x01}}, {2, {0x81, 0x1E}}, {0, {}},
                     {-1, {}}, {0, {}},           {-1, {}}};
    inner->configureOk = false;
    uint8_t in[4] = {};
    const uint8_t out[2] = {0x09, 0x01};

    EXPECT_FALSE(port->configure());
    EXPECT_EQ(port->write(out, 1), 1);
    EXPECT_EQ(port->read(in, 2), 2);
    EXPECT_EQ(in[0], 0x89);
    EXPECT_EQ(port->read(in, 4), 2);
    EXPECT_EQ(port->read(in, 1), 0);
    EXPECT_EQ(port->read(in, 33), -1);
    EXPECT_EQ(port->write(out + 1, 1), 0);
    EXPECT_EQ(port->write(out, 2), -1);

    // The 01 in second place comes from the write that took nothing, and the last two bytes from
    // the one that failed.
    EXPECT_EQ(inner->written, Bytes({0x09, 0x01, 0x09, 0x01}));
    // The number after R is the count asked for, not the count delivered: asking for 4 and getting
    // two bytes gives "R4 81 1E". A dash stands for no bytes, and a failed call adds a line
    // starting with # after its own, which tells it from a read that merely got nothing.
    EXPECT_EQ(logLines(path),
              (std::vector<std::string>{"# configure: the port refused a setting", "W 09",
                                        "R2 89 01", "R4 81 1E", "R1 -", "R33 -",
                                        "# the read failed", "W -", "W -", "# the write failed"}));
}

TEST_F(TracingPortTest, DiscardIsPassedOnAndNoted) {
    EXPECT_TRUE(port->discardInput());
    inner->discardOk = false;
    EXPECT_FALSE(port->discardInput());
    EXPECT_EQ(logLines(path),
              (std::vector<std::string>{"# discard input", "# discard input: the port refused"}));
}

TEST_F(TracingPortTest, LogReadsBackAsTheBytesThatCrossed) {
    inner->script = {{1, {}}, {3, {0x81, 0x1E, 0x51}}};
    const uint8_t out = 0x01;
    uint8_t in[3];
    port->configure();
    port->write(&out, 1);
    port->read(in, 3);
    log.close();

    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    const LineBytes bytes = ParseLineBytes(text.str());
    EXPECT_TRUE(bytes.ok()) << bytes.error;
    EXPECT_EQ(bytes.sent, Bytes({0x01}));
    EXPECT_EQ(bytes.received, Bytes({0x81, 0x1E, 0x51}));
}

TEST(ByteLog, FileThatCannotBeWrittenIsAnErrorWithTheReason) {
    ByteLog log;
    EXPECT_FALSE(log.open(testing::TempDir() + "no_such_folder/tarnix_byte_log.txt"));
    EXPECT_FALSE(log.isOpen());
    EXPECT_FALSE(log.error().empty());
    log.note("not written anywhere"); // a closed log takes calls and drops them
}

TEST(ByteLog, OpeningReplacesTheEarlierLog) {
    const std::string path = UniqueTempPath("tarnix_byte_log_again");
    {
        ByteLog log;
        ASSERT_TRUE(log.open(path));
        log.note("first run");
    }
    ByteLog log;
    ASSERT_TRUE(log.open(path));
    log.note("second run");
    EXPECT_EQ(logLines(path), std::vector<std::string>{"# second run"});
    std::remove(path.c_str());
}

} // namespace
