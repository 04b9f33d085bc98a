#pragma once
// A pending time-based refill of one power-up: when the interval has passed since the start,
// the power-up's inventory count grows by one.
#include <cstdint>
#include <optional>
#include <string>

struct JXPPowerupRefill {
    std::int64_t startTime = 0;  // seconds since the epoch
    int interval = 0;            // seconds
    std::uint32_t modelId = 0;   // the power-up asset
    int maximum = 0;             // no refill starts once the count reaches it

    // "%u:%d:%d:%lld" of model id, maximum, interval and start time.
    std::string toText() const;
    // Nothing when the text has fewer than four fields (the caller logs and skips the entry);
    // fields that are not numbers read as 0.
    static std::optional<JXPPowerupRefill> fromText(const std::string& text);
};
