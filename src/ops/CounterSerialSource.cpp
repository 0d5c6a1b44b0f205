/*
 * One mutex guards every use of the counter here, so threads that share the source take their
 * numbers in turn.
 */
#include "ops/CounterSerialSource.h"

SerialTake CounterSerialSource::take(int count) {
    const std::lock_guard<std::mutex> hold(m_lock);
    SerialCounter::TakeResult taken = m_counter.take(count);
    // A counter error returns no numbers, only CounterFailed.
    if (!taken.error.empty())
        return {{}, ProductionError::Of(ProductionError::Kind::CounterFailed, {taken.error})};
    return {std::move(taken.numbers), std::nullopt};
}

uint64_t CounterSerialSource::next() const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return m_counter.next();
}
