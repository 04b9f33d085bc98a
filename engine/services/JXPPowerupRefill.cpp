/*
 * Converts a refill to four colon-separated numbers and back: model 7, maximum 5, interval 600 and
 * start 1000 give "7:5:600:1000".
 */
#include "JXPPowerupRefill.h"

#include <vector>

#include "JXPSaveText.h"

std::string JXPPowerupRefill::toText() const {
    return std::to_string(modelId) + ':' + std::to_string(maximum) + ':' + std::to_string(interval) +
           ':' + std::to_string(startTime);
}

std::optional<JXPPowerupRefill> JXPPowerupRefill::fromText(const std::string& text) {
    std::vector<std::string> fields = JXPSaveText::splitFields(text);
    // The split drops empty fields, so "7::600:1000" counts three and is rejected.
    if (fields.size() < 4) return std::nullopt;
    JXPPowerupRefill refill;
    refill.modelId = JXPSaveText::toModelId(fields[0]);
    refill.maximum = JXPSaveText::toInt(fields[1]);
    refill.interval = JXPSaveText::toInt(fields[2]);
    refill.startTime = JXPSaveText::toInt64(fields[3]);
    return refill;
}
