#pragma once

#include "../files/TempDir.h"
#include "DeviceModel.h"
#include "SimPortOpener.h"
#include "cli/CliJob.h"
#include "cli/CliOptions.h"
#include "cli/JobOutput.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// What a job wrote, line by line.
class RecordingOutput : public JobOutput {
public:
    void result(const std::string& line) override { results.push_back(line); }
    void message(const std::string& line) override { messages.push_back(line); }
    std::vector<std::string> results;
    std::vector<std::string> messages;

    std::string allMessages() const {
        std::string all;
        for (const std::string& line : messages)
            all += line + "\n";
        return all;
    }
};

// tarnix-cli's job on COM1 wired to the simulated programmer, with a directory for files.
class CliFixture : public testing::Test {
protected:
    void attach(DeviceConfig config) {
        device = std::make_unique<DeviceModel>(std::move(config));
        opener.attach("COM1", *device);
    }

    // Parses the arguments as the program would (with "-P COM1" in front) and runs the job.
    ExitCode run(std::vector<std::string> args) {
        args.insert(args.begin(), {"-P", "COM1"});
        CliParse parsed = ParseCliArgs(args);
        EXPECT_TRUE(parsed.options) << parsed.error;
        if (!parsed.options)
            return ExitCode::Usage;
        options = *parsed.options;
        JobSetup setup(options, "COM1", opener, output);
        setup.stop = &stop;
        setup.tracePath = options.trace;
        setup.serial = serial;
        setup.progressEvent = progressEvent;
        setup.waitForNextChip = waitForNextChip;
        setup.pause = pause;
        setup.now = [this] { return clock; };
        setup.serials = serials;
        setup.log = log;
        const JobResult result = RunJob(setup);
        report = result.report;
        end = result.end;
        return report.code;
    }

    // What the command line hands a job of a production run: its serial number, the wait for
    // the next chip of a loop with what runs between its polls and the clock it goes by, the
    // source of a later chip's number, the log, and Ctrl+C.
    std::optional<uint64_t> serial;
    bool waitForNextChip = false;
    std::function<void()> pause;
    SocketSettle::Clock::time_point clock{};
    SerialSource* serials = nullptr;
    ProductionLog* log = nullptr;
    std::atomic<bool> stop{false};
    // The JSON progress events' numbers: bytes done of the transfer's bytes.
    std::function<void(int64_t, int64_t)> progressEvent;

    // A case's arguments with "FILE" standing for its file: the file is written first when it
    // is named, and a case without one gets the name of a file that is not there.
    std::vector<std::string> withCaseFile(std::vector<std::string> args, const std::string& name,
                                          const std::string& contents) {
        const std::string file = name.empty() ? dir.file("missing.bin") : dir.write(name, contents);
        for (std::string& arg : args) {
            if (arg == "FILE")
                arg = file;
        }
        return args;
    }

    JobReport report; // of the last run
    JobEnd end = JobEnd::Chip;

    std::string sentText() { return opener.line("COM1").text(); }

    TempDir dir;
    SimPortOpener opener;
    std::unique_ptr<DeviceModel> device;
    RecordingOutput output;
    CliOptions options;
};
