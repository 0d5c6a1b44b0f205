#pragma once

#include "ByteDevice.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <thread>

struct PtyServerOptions {
    // Deliver bytes at 19200 baud, 10 bit times each, each direction on its own, as on a
    // real line. Off: bytes move as fast as the system carries them.
    bool pace = false;
    // How long the device holds back a late answer: past the PC's 1000 ms read time-out.
    int lateDelayMs = 1100;
    // How long every answer waits before it goes on the line, as behind a USB adapter's
    // latency timer (commonly 16 ms, 1 ms in low-latency mode). Paced, the line time comes
    // on top.
    int latencyMs = 0;
    // One line per byte ("in 09" from the PC, "out 89" to the PC); empty for none.
    std::string traceFile;
};

// Serves a ByteDevice on a pseudo-terminal: the PC opens devicePath() as its serial port.
// The server keeps the terminal's slave side open itself, so the PC can close and reopen
// its port as often as it likes; when the device hangs up, the line is closed and the PC's
// reads and writes fail.
class PtyServer {
public:
    explicit PtyServer(ByteDevice& device, PtyServerOptions options = {});
    ~PtyServer();
    PtyServer(const PtyServer&) = delete;
    PtyServer& operator=(const PtyServer&) = delete;

    // Creates the pseudo-terminal. False with error() set when the system refuses.
    bool open();
    const std::string& devicePath() const { return m_devicePath; }
    const std::string& error() const { return m_error; }

    // Serves until stop() or until the device hangs up. False when the terminal failed.
    bool run();

    // run() on a thread of its own; stop() ends it.
    void start();
    // Ends run() from any thread and waits for the thread start() made.
    void stop();

    // Line time of one byte at 19200 baud, 8N1: 10 bits.
    static constexpr long long ByteNs = 10LL * 1000000000LL / 19200;

private:
    struct Pending {
        uint8_t byte;
        long long due; // monotonic ns
    };

    void takeFromPc(long long now);
    void deliverToDevice(long long now);
    void collectAnswers(long long now);
    bool sendToPc(long long now);
    long long nextDue() const;
    void trace(const char* direction, const uint8_t* bytes, std::size_t count);
    void closeLine();

    ByteDevice& m_device;
    PtyServerOptions m_options;
    std::string m_devicePath;
    std::string m_error;
    int m_master = -1;
    int m_slave = -1;         // held open so the line outlives the PC's close
    int m_wake[2] = {-1, -1}; // self-pipe: stop() writes, run()'s poll wakes
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::FILE* m_trace = nullptr;

    std::deque<Pending> m_toDevice; // paced bytes from the PC still on the line
    std::deque<Pending> m_toPc;     // the device's bytes, in line order
    long long m_lastToDevice = 0;   // when the last byte to the device is through
    long long m_lastToPc = 0;       // when the last byte to the PC is through
    bool m_pcBlocked = false;       // the PC's input queue is full
};
