#include "ops/SettingsSerialSource.h"

#include <limits>

SerialTake SettingsSerialSource::take(int count) {
    SerialTake taken;
    if (count <= 0)
        return taken;
    const uint64_t next = m_settings.SerialNext;
    const uint64_t step = m_settings.SerialStep;
    // The number after the last one handed out must still be a number: it becomes Next.
    if (step == 0 ||
        static_cast<uint64_t>(count) > (std::numeric_limits<uint64_t>::max() - next) / step)
        return {{}, ProductionError::Of(ProductionError::Kind::SerialsExhausted)};
    for (int i = 0; i < count; ++i)
        taken.numbers.push_back(next + step * static_cast<uint64_t>(i));
    m_settings.SerialNext = next + step * static_cast<uint64_t>(count);
    if (m_keep)
        m_keep();
    return taken;
}
