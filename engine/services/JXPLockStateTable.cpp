/*
 * Holds two process-wide collections: lock flags by name, and the callbacks of those who keep
 * references to the flags. Rebuilding the flags from text leaves such references dangling, which
 * is why fromText ends by notifying. clear does not notify, so its caller has to do it once the
 * flags are in place again.
 */
#include "JXPLockStateTable.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "JXPSaveText.h"

namespace {

struct LockStateListener {
    // Tells records apart, since one owner may register several; the counter only grows, so a
    // removed record's serial is not handed out again.
    std::uint64_t serial;
    const void* owner;
    std::function<void()> callback;
};

struct LockStateListeners {
    std::vector<LockStateListener> records;
    std::uint64_t nextSerial = 1;
};

LockStateListeners& listeners() {
    static LockStateListeners list;
    return list;
}

}  // namespace

std::unordered_map<std::string, bool>& JXPLockStateTable::states() {
    static std::unordered_map<std::string, bool> table;
    return table;
}

bool& JXPLockStateTable::getState(const std::string& name) {
    // An existing flag is left alone. References into an unordered_map survive rehashing, so
    // adding other names does not invalidate the returned one.
    return states().try_emplace(name, true).first->second;
}

bool JXPLockStateTable::insert(const std::string& name, bool locked) {
    return states().try_emplace(name, locked).second;
}

void JXPLockStateTable::clear() { states().clear(); }

void JXPLockStateTable::forEach(const std::function<void(const std::string&, bool)>& visit) {
    for (const auto& [name, locked] : states()) visit(name, locked);
}

std::string JXPLockStateTable::toText() {
    std::string out;
    bool first = true;
    for (const auto& [name, locked] : states()) {
        if (!first) out += ';';
        first = false;
        out += JXPSaveText::escapeSaveName(name);
        // The digit is the inverse of the flag: a locked name Door gives "Door:0", an unlocked one
        // "Door:1".
        out += locked ? ":0" : ":1";
    }
    return out;
}

void JXPLockStateTable::fromText(const std::string& text) {
    states().clear();
    for (std::string_view entry : JXPSaveText::splitEntries(text)) {
        JXPSaveText::Entry parts = JXPSaveText::splitEntry(entry);
        // A missing or unreadable flag leaves the name locked.
        bool unlocked = false;
        JXPSaveText::NumberReader(parts.numbers).readFlag(unlocked);
        // insert does not overwrite, so the first of two entries with the same name wins.
        insert(JXPSaveText::unescapeSaveName(parts.name), !unlocked);
    }
    notifyLockStateListeners();
}

void addLockStateListener(const void* owner, std::function<void()> callback) {
    LockStateListeners& list = listeners();
    list.records.push_back({list.nextSerial++, owner, std::move(callback)});
}

void removeLockStateListener(const void* owner) {
    std::erase_if(listeners().records,
                  [owner](const LockStateListener& record) { return record.owner == owner; });
}

void notifyLockStateListeners() {
    // Callbacks may add or remove records (a button destroyed by a refresh): walk a snapshot
    // of serials and look each one up in the live list before calling it.
    std::vector<std::uint64_t> serials;
    for (const LockStateListener& record : listeners().records) serials.push_back(record.serial);
    for (std::uint64_t serial : serials) {
        const auto& records = listeners().records;
        auto it = std::find_if(records.begin(), records.end(),
                               [serial](const LockStateListener& record) { return record.serial == serial; });
        if (it == records.end()) continue;
        // Called through a copy, because the callback may remove its own record and so destroy the
        // stored function while it runs.
        std::function<void()> callback = it->callback;
        if (callback) callback();
    }
}
