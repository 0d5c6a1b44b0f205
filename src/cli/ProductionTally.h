#pragma once

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// The running count of a production run's chips, shared by the ports' threads.
class ProductionTally {
public:
    struct Counts {
        int passed = 0;
        int failed = 0;
    };

    // One more chip that ended with `outcome`; the counts after it.
    Counts add(const std::string& outcome, bool passed);
    // How many chips ended with each outcome, by name.
    std::vector<std::pair<std::string, int>> outcomes() const;

private:
    mutable std::mutex m_lock;
    Counts m_counts;
    std::map<std::string, int> m_outcomes;
};
