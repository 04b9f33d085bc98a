#pragma once
// The on/off state of every switch button, by the button's model (identity). Process-wide, not
// saved: the navigator empties it for every new scene, and the game field's restarts empty it
// too. Main thread only.
#include <unordered_map>

class JXModel;

class JXPSwitchStateTable {
public:
    using Table = std::unordered_map<const JXModel*, bool>;

    static Table& get();
    // Empties the table and gives it back its initial 8 buckets.
    static void clear();
};
