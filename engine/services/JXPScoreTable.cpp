/*
 * Keeps the scores in one static map and converts that map to and from a single save text. The
 * running world comes from a callback set through setCurrentWorldSource; until one is set, the
 * global record under the empty name stands in. The text carries best, total and the checkpoint
 * copy of each group but not its running value, so fromText takes running values from the map it
 * replaces. Sums skip the global record, while resets include it.
 */
#include "JXPScoreTable.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <type_traits>

#include "JXPSaveText.h"
#include "JXTruncate.h"

namespace {

// Stands for the empty name in the text, because fromText skips entries whose name is empty.
constexpr const char* kGlobalEntryName = "<jxp_score_global>";

// A function-local static is built on first use, so static initialisation order does not matter.
// It stays an empty function until a source is set.
JXPScoreTable::CurrentWorldSource& scoreTableCurrentWorldSource() {
    static JXPScoreTable::CurrentWorldSource source;
    return source;
}

// Integer sums run in 64 bits so that no whole point is lost, then saturate to the int the
// callers expect.
int saturateToInt(std::int64_t sum) {
    return static_cast<int>(std::clamp<std::int64_t>(sum, INT_MIN, INT_MAX));
}

// Writes best, total and a copy flag, then the copy's three numbers if there is one. Best 5 and
// total 9 give "5 9 0"; with a copy of value 3 they give "5 9 1 3 0 0".
template <typename T>
void appendGroup(std::string& out, const JXPScoreValue<T>& group) {
    auto append = [&out](T number) {
        if constexpr (std::is_same_v<T, float>) {
            JXPSaveText::appendFloat(out, number);
        } else {
            JXPSaveText::appendInt(out, number);
        }
    };
    append(group.best);
    out += ' ';
    append(group.total);
    if (group.copy) {
        out += " 1 ";
        append(group.copy->value);
        out += ' ';
        append(group.copy->best);
        out += ' ';
        append(group.copy->total);
    } else {
        out += " 0";
    }
}

// Must read in the order appendGroup writes. Once a number fails, the reader stays stopped, so the
// rest of this group and the groups after it keep their zeros, and an unreadable flag creates no
// copy.
template <typename T>
void readGroup(JXPSaveText::NumberReader& reader, JXPScoreValue<T>& group) {
    reader.read(group.best);
    reader.read(group.total);
    bool hasCopy = false;
    if (reader.readFlag(hasCopy) && hasCopy) {
        JXPScoreValue<T>& copy = group.checkpointCopy();
        reader.read(copy.value);
        reader.read(copy.best);
        reader.read(copy.total);
    }
}

// The running play's value survives a reload; best and total never fall below it.
template <typename T>
void keepCurrentValue(JXPScoreValue<T>& group, T current) {
    // With a current value of 12, a saved best of 10 and total of 30 become best 12 and total 30.
    group.value = current;
    if (group.value > group.total) group.total = group.value;
    if (group.value > group.best) group.best = group.value;
}

// An old-format entry has exactly six numbers; more than five spaces means the text was
// written in the new format although no version was saved with it.
bool looksLikeNewFormat(const std::string& text) {
    for (std::string_view entry : JXPSaveText::splitEntries(text)) {
        JXPSaveText::Entry parts = JXPSaveText::splitEntry(entry);
        if (parts.name.empty()) continue;
        // Even without copies, the new format has three numbers per group: nine numbers and eight
        // spaces, against five spaces for six numbers.
        if (std::count(parts.numbers.begin(), parts.numbers.end(), ' ') > 5) return true;
    }
    return false;
}

}  // namespace

JXPScoreTable::Records& JXPScoreTable::records() {
    static Records table;
    return table;
}

JXPScoreRecord& JXPScoreTable::getRecord(const std::string& worldName) {
    return records()[worldName];
}

JXPScoreRecord& JXPScoreTable::getCurrentRecord() {
    std::optional<std::string> world;
    // Calling an empty std::function throws, hence the test first.
    if (scoreTableCurrentWorldSource()) world = scoreTableCurrentWorldSource()();
    return getRecord(world ? *world : std::string());
}

bool JXPScoreTable::payCoins(float price) {
    JXPScoreValue<int>& coins = getRecord("").coins;
    // Written as a negated >= so that a NaN price is refused too.
    if (!(static_cast<float>(coins.total) >= price)) return false;
    // A price from damaged data may lie outside the int range (or be negative): it saturates.
    const std::int64_t whole = truncateTo<int>(price);
    // The 64-bit subtraction cannot overflow, even for a negative price, which raises the total.
    // Total 100, value 40 and price 70.9 leave total 30 and value 30.
    coins.total = saturateToInt(std::max<std::int64_t>(0, static_cast<std::int64_t>(coins.total) - whole));
    coins.value = std::min(coins.value, coins.total);
    // Without this, restoring an older checkpoint would bring spent coins back into the current
    // value.
    coins.checkpointCopy().value = coins.value;
    return true;
}

void JXPScoreTable::setCurrentWorldSource(CurrentWorldSource source) {
    scoreTableCurrentWorldSource() = std::move(source);
}

float JXPScoreTable::sumDistance() {
    double sum = 0.0;
    for (const auto& [name, record] : records()) {
        if (!name.empty()) sum += record.distance.value;
    }
    return static_cast<float>(sum);
}

int JXPScoreTable::sumPoints() {
    // Two worlds with 2000000000 points each would overflow an int; here they return INT_MAX.
    std::int64_t sum = 0;
    for (const auto& [name, record] : records()) {
        if (!name.empty()) sum += record.points.value;
    }
    return saturateToInt(sum);
}

int JXPScoreTable::sumCoins() {
    std::int64_t sum = 0;
    for (const auto& [name, record] : records()) {
        if (!name.empty()) sum += record.coins.value;
    }
    return saturateToInt(sum);
}

void JXPScoreTable::resetValues(bool distance, bool points, bool coins, bool bestAndTotal) {
    if (!distance && !points && !coins) return;
    for (auto& [name, record] : records()) {
        if (distance) JXPScoreRecord::resetGroup(record.distance, bestAndTotal);
        if (points) JXPScoreRecord::resetGroup(record.points, bestAndTotal);
        if (coins) JXPScoreRecord::resetGroup(record.coins, bestAndTotal);
    }
}

void JXPScoreTable::clear() { records().clear(); }

const JXPScoreTable::Records& JXPScoreTable::getRecords() { return records(); }

// The map is sorted, so the global entry, if present, comes first. The group order must match the
// reads in fromText; an empty table gives an empty text.
std::string JXPScoreTable::toText() {
    std::string out;
    bool first = true;
    for (const auto& [name, record] : records()) {
        if (!first) out += ';';
        first = false;
        out += name.empty() ? std::string(kGlobalEntryName) : JXPSaveText::escapeSaveName(name);
        out += ':';
        appendGroup(out, record.distance);
        out += ' ';
        appendGroup(out, record.points);
        out += ' ';
        appendGroup(out, record.coins);
    }
    return out;
}

void JXPScoreTable::fromText(const std::string& text, const std::string& version) {
    // A deep copy taken before the clear, as the running values exist nowhere else. Worlds the
    // text does not mention are dropped with their running values.
    const Records previous = records();
    records().clear();
    const bool oldFormat = version.empty() && !looksLikeNewFormat(text);

    for (std::string_view entry : JXPSaveText::splitEntries(text)) {
        JXPSaveText::Entry parts = JXPSaveText::splitEntry(entry);
        if (parts.name.empty()) continue;

        JXPScoreRecord record;
        JXPSaveText::NumberReader reader(parts.numbers);
        std::string worldName;
        if (oldFormat) {
            worldName = std::string(parts.name);
            reader.read(record.distance.best);
            reader.read(record.distance.total);
            reader.read(record.points.best);
            reader.read(record.points.total);
            reader.read(record.coins.best);
            reader.read(record.coins.total);
        } else {
            worldName = JXPSaveText::unescapeSaveName(parts.name);
            readGroup(reader, record.distance);
            readGroup(reader, record.points);
            readGroup(reader, record.coins);
        }
        // Done before the lookup below, so the global entry finds its previous running values
        // under the empty name.
        if (worldName == kGlobalEntryName) worldName.clear();

        auto old = previous.find(worldName);
        const bool known = old != previous.end();
        keepCurrentValue(record.distance, known ? old->second.distance.value : 0.0f);
        keepCurrentValue(record.points, known ? old->second.points.value : 0);
        keepCurrentValue(record.coins, known ? old->second.coins.value : 0);

        // The first entry of a name wins over later duplicates in the same text.
        records().emplace(std::move(worldName), std::move(record));
    }
}
