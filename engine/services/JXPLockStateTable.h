#pragma once
// The process-wide lock flags of named things (button model names): true means locked, and a
// name nobody has unlocked reads as locked. Saved by the settings controller as one text in
// which "1" marks an unlocked name.
#include <functional>
#include <string>
#include <unordered_map>

class JXPLockStateTable {
public:
    // The flag of a name, inserted true (locked) when missing. The reference stays valid until
    // the table is cleared or reloaded; holders re-read it when the lock-state listeners run.
    static bool& getState(const std::string& name);
    // Adds a name with its flag unless the name is already present; true when added.
    static bool insert(const std::string& name, bool locked);
    static void clear();
    static void forEach(const std::function<void(const std::string& name, bool locked)>& visit);

    static std::string toText();
    // Replaces the lock states by the text, then calls every lock-state listener once.
    static void fromText(const std::string& text);

private:
    static std::unordered_map<std::string, bool>& states();
};

// Lock-state listeners: a process-wide list of {owner, callback} records, called in
// registration order after the lock states have been rebuilt (a reload or a progress reset),
// so that holders of a flag reference fetch it again. The owner only identifies the records.
void addLockStateListener(const void* owner, std::function<void()> callback);
// Removes every record of the owner, keeping the order of the others.
void removeLockStateListener(const void* owner);
// Calls every listener once in registration order. A record removed during the walk is not
// called afterwards; records added during the walk wait for the next one.
void notifyLockStateListeners();
