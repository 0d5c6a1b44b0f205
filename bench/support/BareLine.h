#pragma once

// The floor of the transfer benchmarks: the programmer's bytes through bare system calls on a
// pseudo-terminal (open, write, poll, read), with none of the program's port, engine or windows.

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

class BareLine {
public:
    explicit BareLine(const std::string& path) {
        m_fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_fd >= 0) {
            termios tio{};
            tcgetattr(m_fd, &tio);
            cfmakeraw(&tio);
            tcsetattr(m_fd, TCSANOW, &tio);
        }
    }
    ~BareLine() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    BareLine(const BareLine&) = delete;
    BareLine& operator=(const BareLine&) = delete;

    bool ok() const { return m_fd >= 0; }

    bool put(uint8_t byte) { return ::write(m_fd, &byte, 1) == 1; }
    // Waits up to a second for each piece of the answer.
    bool get(uint8_t* data, int count) {
        int got = 0;
        while (got < count) {
            pollfd pfd{m_fd, POLLIN, 0};
            if (poll(&pfd, 1, 1000) <= 0)
                return false;
            const ssize_t n = ::read(m_fd, data + got, static_cast<size_t>(count - got));
            if (n > 0)
                got += static_cast<int>(n);
        }
        return true;
    }

    // The chip type command for row 0 and its echo.
    bool chipType() {
        uint8_t answer = 0;
        return put(0x0A) && get(&answer, 1) && put(0x00) && get(&answer, 1);
    }

    // Reads `size` bytes of Flash in 32-byte blocks into `buffer`.
    bool read(std::vector<uint8_t>& buffer, int size) {
        constexpr int BlockSize = 32;
        uint8_t block[BlockSize + 1];
        if (!put(0x02) || !get(block, 1))
            return false;
        for (int at = 0; at < size; at += BlockSize) {
            if (!put(0x03) || !get(block, BlockSize + 1))
                return false;
            std::copy(block + 1, block + BlockSize + 1, buffer.begin() + at);
        }
        return put(0x05);
    }

    // Programs the first `count` bytes of `buffer` at the voltage byte given.
    bool program(const std::vector<uint8_t>& buffer, int count, uint8_t voltage) {
        uint8_t answer = 0;
        if (!put(0x07) || !get(&answer, 1) || !put(voltage) || !get(&answer, 1))
            return false;
        for (int at = 0; at < count; ++at) {
            if (!get(&answer, 1) || !put(0x04) || !put(buffer[static_cast<std::size_t>(at)]) ||
                !get(&answer, 1))
                return false;
        }
        return get(&answer, 1) && put(0x05);
    }

private:
    int m_fd = -1;
};
