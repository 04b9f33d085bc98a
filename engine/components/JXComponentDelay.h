#pragma once
// Sends what arrives on "In" again on "Out" after "Delay" seconds (the value read when it
// arrives). Values wait as script values: a boolean from an ordinary sender, or whatever a
// script sent, passed on unchanged; receivers get them through onScriptValue, so ordinary
// components see a delayed boolean on their bool input. A true on "Reset" drops every pending
// value, unsent, at the next update. Main thread only.
#include "JXComponent.h"

#include <js/RootingAPI.h>
#include <js/Value.h>

#include <memory>
#include <vector>

class JXComponentDelay : public JXComponent {
public:
    // One value waiting; a value holding a script thing is rooted while it waits.
    struct Pending {
        float remaining;  // seconds
        JS::Value plain;  // the value when it needs no root
        std::unique_ptr<JS::PersistentRootedValue> rooted;
    };

    void update(float dt) override;
    void onScriptValue(JXComponent* sender, JXBaseAttribute* port, JS::Handle<JS::Value> value) override;
    void onBoolSignal(JXComponent* sender, JXBaseAttribute* port, bool value) override;

    const std::vector<Pending>& getPending() const { return m_pending; }

private:
    void append(JS::Handle<JS::Value> value);
    // Sends the entry's value on "Out".
    void emitPending(std::size_t index);

    std::vector<Pending> m_pending;
    bool m_resetRequested = false;
};
