#pragma once
// The unlocker (see JXBaseModelObjectUnlocker) with its two unlock steps. A screen that builds its
// objects runs both, character step first, once for each unlocker it holds, and makes no runtime
// object for it. Main thread only.
#include "JXBaseModelObjectUnlocker.h"

#include <memory>
#include <string>

class JXModelObjectUnlocker : public JXBaseModelObjectUnlocker {
    JX_MODEL_IDENTITY(JXModelObjectUnlocker, JXBaseModelObjectUnlocker)
    JX_MODEL_CLONE(JXModelObjectUnlocker)

public:
    static std::shared_ptr<JXModelObjectUnlocker> create()
    {
        return makeModel<JXModelObjectUnlocker>("Unlock");
    }

    // "kCharacterUnlock" with an "Object": every character (exact class, store order) named
    // "Object" is unlocked under its model id, and the settings are saved after each.
    void applyCharacterUnlock() const;
    // "kButtonUnlock" with an "Object": a button name is unlocked in the lock-state table;
    // "kUnlockCurrent" / "kUnlockNext" unlock the lock buttons that lead to the level section the
    // run started with / the one after it ("Destination" "kSceneDestination", "Scene" equal to the
    // section id as decimal text).
    void applyButtonUnlock() const;

protected:
    explicit JXModelObjectUnlocker(const std::string& name) : JXBaseModelObjectUnlocker(name) {}
    JXModelObjectUnlocker(const JXModelObjectUnlocker& source) : JXBaseModelObjectUnlocker(source) {}
};
