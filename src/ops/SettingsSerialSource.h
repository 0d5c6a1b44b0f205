#pragma once

#include "config/ProductionSettings.h"
#include "ops/SerialSource.h"

#include <functional>

// The window's numbers: [Serial] Next of its settings, moved on by the step for each number
// taken, and kept (`keep` writes the configuration) before the number is used, so neither a
// failed chip nor a crash hands it out again.
class SettingsSerialSource : public SerialSource {
public:
    SettingsSerialSource(ProductionSettings& settings, std::function<void()> keep)
        : m_settings(settings), m_keep(std::move(keep)) {}
    SerialTake take(int count) override;

private:
    ProductionSettings& m_settings;
    std::function<void()> m_keep;
};
