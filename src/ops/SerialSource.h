#pragma once

#include "ops/ProductionError.h"

#include <cstdint>
#include <optional>
#include <vector>

struct SerialTake {
    std::vector<uint64_t> numbers; // as many as asked for, when there is no error
    std::optional<ProductionError> error;
};

// Where serial numbers come from: the command line's counter file, the window's next number.
// The rule is the same for both: a number taken is used up, whatever becomes of the chip it
// goes to (a chip that fails is logged "unused N"), and no number is handed out twice.
class SerialSource {
public:
    virtual ~SerialSource() = default;
    // The next `count` numbers, in order; kept as used before this returns. On an error
    // nothing is handed out.
    virtual SerialTake take(int count) = 0;
};
