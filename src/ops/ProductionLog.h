#pragma once

#include "ops/ProductionError.h"

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

// One programmed chip, as a row of the programming log.
struct ProductionRecord {
    std::chrono::system_clock::time_point time;
    std::string port;      // "COM1"
    std::string chip;      // "AT89C2051"
    std::string signature; // "1E 21 00"
    std::string operation; // "write"
    std::string file;
    std::string crc32;  // "CBF43926", empty when none applies
    std::string serial; // the number written, empty when none
    std::string result; // the outcome's name: "done", "mismatch", ...
    int exitCode = 0;
    double seconds = 0;
};

// The log's first line, written only into a new or empty file.
inline constexpr const char* ProductionLogHeader =
    "time,port,chip,signature,operation,file,crc32,serial,result,exit_code,seconds\n";

// The programming log: a CSV file that only ever grows by one row per chip. Opened for
// appending, so earlier rows are never rewritten; every row goes out in one write and is
// synced to the disk before append() returns, so a crash or power cut loses at most the row
// being written; rows from several ports' threads never mix inside a line.
class ProductionLog {
public:
    explicit ProductionLog(std::string path) : m_path(std::move(path)) {}
    ~ProductionLog();
    ProductionLog(const ProductionLog&) = delete;
    ProductionLog& operator=(const ProductionLog&) = delete;

    // Opens (or creates) the file; none on success, else why not. Called before anything is
    // programmed, so a log that cannot be written stops the run early.
    std::optional<ProductionError> open();

    // Appends the record's row (after the header when the file is empty). Safe to call from
    // several threads. None once the row is on the disk, else why not.
    std::optional<ProductionError> append(const ProductionRecord& record);

    const std::string& path() const { return m_path; }

private:
    std::string m_path;
    int m_fd = -1;
    std::mutex m_mutex;
};

// "2024-05-01T09:03:07Z": ISO 8601 in UTC, to the second.
std::string IsoUtcTime(std::chrono::system_clock::time_point time);

// The field as CSV: in double quotes, with quotes doubled, when it holds a comma, a quote or
// a line break; as it is otherwise.
std::string CsvField(std::string_view text);

// "1.25": seconds with two decimals and a point whatever the locale, as the log and the JSON
// events write them.
std::string SecondsText(double seconds);

// The record's row with its line end; seconds with two decimals and a point whatever the
// locale, so the file reads the same everywhere.
std::string ProductionRow(const ProductionRecord& record);
