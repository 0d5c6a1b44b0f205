/*
 * Counts chips by pass or fail and by outcome under one mutex, so the totals handed back never mix
 * two threads' updates.
 */
#include "cli/ProductionTally.h"

ProductionTally::Counts ProductionTally::add(const std::string& outcome, bool passed) {
    const std::lock_guard<std::mutex> hold(m_lock);
    ++(passed ? m_counts.passed : m_counts.failed);
    ++m_outcomes[outcome];
    return m_counts;
}

std::vector<std::pair<std::string, int>> ProductionTally::outcomes() const {
    const std::lock_guard<std::mutex> hold(m_lock);
    return {m_outcomes.begin(), m_outcomes.end()};
}
