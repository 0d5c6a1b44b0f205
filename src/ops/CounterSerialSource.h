#pragma once

#include "ops/SerialCounter.h"
#include "ops/SerialSource.h"

#include <mutex>

// Numbers from a counter (with its file, --serial-file), for the ports' threads of a run.
class CounterSerialSource : public SerialSource {
public:
    explicit CounterSerialSource(SerialCounter counter) : m_counter(std::move(counter)) {}
    SerialTake take(int count) override;

    // The number the next take() starts at.
    uint64_t next() const;

private:
    mutable std::mutex m_lock;
    SerialCounter m_counter;
};
