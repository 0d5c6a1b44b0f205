/*
 * Checks the CSV log of production runs, both as a file on disk and as single rows built in
 * memory. One sample record and its expected row are shared by the tests: records go through open
 * and append, then the file is read back and compared as text. A log has to be opened before rows
 * are added, and both calls hand back an error if there is one, so the checks for success expect
 * false. One test has eight threads append to the same log to show that rows stay whole.
 */
#include "ops/ProductionLog.h"
#include "ops/ProductionTexts.h"

#include "TempPath.h"
#include "platform/FileWrite.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono;

// The time carries 900 ms and the duration a third decimal, so SampleRow also shows how they are
// shortened: the time is cut to 07Z, the duration rounded from 3.456 to 3.46.
ProductionRecord sampleRecord(const std::string& port = "COM1") {
    ProductionRecord record;
    record.time = sys_days{2024y / May / 1} + 9h + 3min + 7s + 900ms;
    record.port = port;
    record.chip = "AT89C2051";
    record.signature = "1E 21 00";
    record.operation = "write";
    record.file = "fw.hex";
    record.crc32 = "CBF43926";
    record.serial = "42";
    record.result = "done";
    record.exitCode = 0;
    record.seconds = 3.456;
    return record;
}

const std::string SampleRow =
    "2024-05-01T09:03:07Z,COM1,AT89C2051,1E 21 00,write,fw.hex,CBF43926,42,done,0,3.46\n";

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

class ProductionLogTest : public testing::Test {
protected:
    void TearDown() override { std::remove(m_path.c_str()); }
    std::string contents() const { return ReadWholeFile(m_path, 1 << 20).data; }

    const std::string m_path = UniqueTempPath("production_log", ".csv");
};

TEST_F(ProductionLogTest, HeaderOnceAndRowsAppendedAcrossOpens) {
    {
        ProductionLog log(m_path);
        ASSERT_FALSE(log.open());
        EXPECT_FALSE(log.append(sampleRecord()));
        EXPECT_FALSE(log.append(sampleRecord()));
    }
    // The block above has closed the first log, so this one finds a file with content and adds no
    // second header.
    ProductionLog again(m_path);
    ASSERT_FALSE(again.open());
    EXPECT_FALSE(again.append(sampleRecord()));
    EXPECT_EQ(contents(), ProductionLogHeader + SampleRow + SampleRow + SampleRow);
}

TEST_F(ProductionLogTest, EmptyFileGetsTheHeaderAndEarlierRowsStay) {
    ASSERT_TRUE(WriteFileReplacing(m_path, "").ok);
    {
        ProductionLog log(m_path);
        ASSERT_FALSE(log.open());
        EXPECT_FALSE(log.append(sampleRecord()));
    }
    EXPECT_EQ(contents(), ProductionLogHeader + SampleRow);

    // A file with rows of its own (no header) is only added to.
    const std::string earlier = "earlier,row\n";
    ASSERT_TRUE(WriteFileReplacing(m_path, earlier).ok);
    ProductionLog log(m_path);
    ASSERT_FALSE(log.open());
    EXPECT_FALSE(log.append(sampleRecord()));
    EXPECT_EQ(contents(), earlier + SampleRow);
}

TEST_F(ProductionLogTest, OpenFailureNamesTheFile) {
    // The directory in this path does not exist, so opening has to fail.
    ProductionLog log(m_path + ".d/log.csv");
    const std::optional<ProductionError> error = log.open();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, ProductionError::Kind::LogOpenFailed);
    const std::string text = ProductionTexts::ErrorText(*error);
    EXPECT_NE(text.find(m_path + ".d/log.csv"), std::string::npos) << text;
    // A log that did not open reports an error for the row and does not drop it silently.
    EXPECT_TRUE(log.append(sampleRecord()));
}

// A comma, a quote, a CR or an LF puts quotes around the field, and quotes inside it are doubled.
// Other text, UTF-8 included, goes through unchanged, and an empty field stays empty.
TEST(ProductionRowTest, QuotesFieldsWithCommasQuotesAndLineBreaks) {
    const struct {
        const char* text;
        const char* field;
    } cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"two\nlines", "\"two\nlines\""},
        {"cr\r", "\"cr\r\""},
        {"прошивка v1.hex", "прошивка v1.hex"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CsvField(c.text), c.field) << c.text;

    ProductionRecord record = sampleRecord();
    record.file = "/tmp/a,b \"x\".hex";
    record.result = "mismatch";
    record.exitCode = 5;
    record.seconds = 0;
    EXPECT_EQ(ProductionRow(record), "2024-05-01T09:03:07Z,COM1,AT89C2051,1E 21 00,write,"
                                     "\"/tmp/a,b \"\"x\"\".hex\",CBF43926,42,mismatch,5,0.00\n");
}

TEST(ProductionRowTest, TimeIsUtcToTheSecond) {
    EXPECT_EQ(IsoUtcTime(system_clock::time_point{}), "1970-01-01T00:00:00Z");
    EXPECT_EQ(IsoUtcTime(sys_days{2000y / February / 29} + 23h + 59min + 59s + 999ms),
              "2000-02-29T23:59:59Z");
    // One second past the last time a signed 32-bit count can hold, 03:14:07.
    EXPECT_EQ(IsoUtcTime(sys_days{2038y / January / 19} + 3h + 14min + 8s), "2038-01-19T03:14:08Z");
}

TEST_F(ProductionLogTest, RowsOfParallelPortsNeverMix) {
    constexpr int Threads = 8;
    constexpr int RowsEach = 25;
    {
        ProductionLog log(m_path);
        ASSERT_FALSE(log.open());
        std::vector<std::thread> ports;
        for (int t = 0; t < Threads; ++t) {
            // The log is shared by reference and must outlive the threads, hence the joins inside
            // this block; t is copied because the loop goes on changing it.
            ports.emplace_back([&log, t] {
                ProductionRecord record = sampleRecord("COM" + std::to_string(t + 1));
                // A long field makes a torn row likely to show if writes were not whole.
                record.file = std::string(300, static_cast<char>('a' + t));
                for (int i = 0; i < RowsEach; ++i) {
                    record.serial = std::to_string(i);
                    EXPECT_FALSE(log.append(record));
                }
            });
        }
        for (std::thread& port : ports)
            port.join();
    }
    const std::vector<std::string> lines = linesOf(contents());
    // 1 header + 8 * 25 rows = 201 lines. The count matters because the sets compared below would
    // not show a row written twice.
    ASSERT_EQ(lines.size(), 1u + Threads * RowsEach);
    EXPECT_EQ(lines[0] + "\n", ProductionLogHeader);
    // The threads append in no fixed order, so the rows are compared as a set. Port and serial
    // together make each of the 200 rows distinct.
    std::set<std::string> expected;
    for (int t = 0; t < Threads; ++t) {
        ProductionRecord record = sampleRecord("COM" + std::to_string(t + 1));
        record.file = std::string(300, static_cast<char>('a' + t));
        for (int i = 0; i < RowsEach; ++i) {
            record.serial = std::to_string(i);
            std::string row = ProductionRow(record);
            // linesOf strips the line ends, so the row's newline has to go too.
            row.pop_back();
            expected.insert(row);
        }
    }
    const std::set<std::string> seen(lines.begin() + 1, lines.end());
    EXPECT_EQ(seen, expected);
}

} // namespace
