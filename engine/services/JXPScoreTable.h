#pragma once
// The process-wide scores of every world, keyed by world name; the empty name is the global
// entry (the game as a whole). Saved by the settings controller as one text.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "JXPScoreRecord.h"

class JXPScoreTable {
public:
    using Records = std::map<std::string, JXPScoreRecord>;

    // The record of a world, created empty when missing. References stay valid until the
    // record is removed (clear, fromText).
    static JXPScoreRecord& getRecord(const std::string& worldName);
    // The record of the running 3D game screen's world; the global record when none runs.
    static JXPScoreRecord& getCurrentRecord();
    // One score event of a world: the change made to the world's record and then to the global
    // record, but once when the world's record is the global one (the current record on a 2D
    // field, or the record of a 3D scene without a "Name").
    template <typename Change>
    static void changeWorldAndGlobal(JXPScoreRecord& world, Change&& change)
    {
        change(world);
        if (JXPScoreRecord& global = getRecord(""); &global != &world) {
            change(global);
        }
    }

    // Sums of the current values over every named world; the global entry is not counted.
    static float sumDistance();
    static int sumPoints();
    static int sumCoins();

    // For each chosen group of every record, the global one included: value := 0 and the
    // checkpoint copy's value := 0 (copy created when missing); with bestAndTotal also best
    // and total := 0. Nothing when no group is chosen.
    static void resetValues(bool distance, bool points, bool coins, bool bestAndTotal);
    // A purchase paid with coins: when the global coins total reaches the price, the total drops
    // by the price (truncated, not below 0), the current coins value is lowered to the total and
    // the checkpoint copy (created when missing) takes the current value; true. Otherwise nothing
    // changes; false.
    static bool payCoins(float price);
    static void clear();
    static const Records& getRecords();

    static std::string toText();
    // Replaces the table by the text's records. An empty version text selects the old format
    // (six numbers, names not escaped). Current values are kept from the table as it was.
    static void fromText(const std::string& text, const std::string& version);

    // The UI layer tells the table which world is running: the name of the running 3D game
    // screen's scene model, or nothing when no 3D game screen runs.
    using CurrentWorldSource = std::function<std::optional<std::string>()>;
    static void setCurrentWorldSource(CurrentWorldSource source);

private:
    static Records& records();
};
