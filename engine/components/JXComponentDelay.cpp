#include "JXComponentDelay.h"

#include "JXAttributeFloat.h"
#include "JXAttributeTable.h"
#include "JXCompound.h"
#include "JXScriptContextAccess.h"

void JXComponentDelay::onBoolSignal(JXComponent*, JXBaseAttribute* port, bool value)
{
    if (isAttributeNamed(port, "In")) {
        append(value ? JS::TrueHandleValue : JS::FalseHandleValue);
    } else if (isAttributeNamed(port, "Reset") && value) {
        m_resetRequested = true;
    }
}

void JXComponentDelay::onScriptValue(JXComponent* sender, JXBaseAttribute* port, JS::Handle<JS::Value> value)
{
    if (isAttributeNamed(port, "In")) {
        append(value);
    } else {
        JXComponent::onScriptValue(sender, port, value);
    }
}

void JXComponentDelay::append(JS::Handle<JS::Value> value)
{
    Pending entry{attributeValue(getAttributeAs<JXAttributeFloat>("Delay")), JS::UndefinedValue(), nullptr};
    if (value.isGCThing()) {
        // Only a script sends a script thing, so a context is there to root it.
        JXScriptContextAccess* context = JXScriptContextAccess::getApplicationContext();
        if (!context || !context->getJsContext()) {
            return;
        }
        entry.rooted = std::make_unique<JS::PersistentRootedValue>(context->getJsContext(), value);
    } else {
        entry.plain = value;
    }
    m_pending.push_back(std::move(entry));
}

void JXComponentDelay::update(float dt)
{
    if (m_resetRequested) {
        m_resetRequested = false;
        m_pending.clear();
    }
    // The count is read again after every entry: values that come back to "In" while this pass
    // sends (the graph loops "Out" to "In") are counted down in the same pass, but one that falls
    // due waits for the next update. Sent at once, a delay not above one step would feed itself
    // for ever within the pass.
    const std::size_t sendable = m_pending.size();
    std::vector<std::size_t> due;
    for (std::size_t i = 0; i < m_pending.size(); ++i) {
        m_pending[i].remaining -= dt;
        if (m_pending[i].remaining <= 0.0f && i < sendable) {
            emitPending(i);
            due.push_back(i);
        }
    }
    for (auto it = due.rbegin(); it != due.rend(); ++it) {
        m_pending.erase(m_pending.begin() + static_cast<std::ptrdiff_t>(*it));
    }
}

void JXComponentDelay::emitPending(std::size_t index)
{
    JXCompound* compound = getCompound();
    if (!compound) {
        return;
    }
    // Receivers may append while this runs and move the entries; a rooted value stays where it
    // is, and a plain one is copied first.
    const Pending& entry = m_pending[index];
    if (JS::PersistentRootedValue* rooted = entry.rooted.get()) {
        compound->emitSignalValue(this, getAttribute("Out"), *rooted);
    } else {
        const JS::Value plain = entry.plain;
        compound->emitSignalValue(this, getAttribute("Out"), JS::Handle<JS::Value>::fromMarkedLocation(&plain));
    }
}
