#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A pseudo-terminal the test owns: the port under test opens the slave, the test plays the
// device on the master.
class TestPty {
public:
    TestPty();
    ~TestPty();
    TestPty(const TestPty&) = delete;
    TestPty& operator=(const TestPty&) = delete;

    bool ok() const { return m_master >= 0; }
    const std::string& slavePath() const { return m_slavePath; }
    int master() const { return m_master; }

    void send(const std::vector<uint8_t>& bytes);
    // Reads up to `count` bytes, waiting at most `timeoutMs` for each to arrive.
    std::vector<uint8_t> receive(std::size_t count, int timeoutMs = 2000);
    void closeMaster();

private:
    int m_master = -1;
    std::string m_slavePath;
};
