#pragma once
// One brain event of an asset: a named state of the entity's behaviour that logic components and
// scripts trigger. "Priority": a running event gives way only to one of equal or higher priority;
// "Self-Interruptible": the running event may be triggered again. The event port, an output named
// like the component, refers to the event model (JXModelBrainEvent) that triggers name; the
// component saves that reference under its own key "event", and the port's value never goes into
// the port's first-pass sub-map.
//
// Where the port stands (whose attribute list holds it) changes: the component's own after the
// named constructor; the physics model's while the component is its child (JXModelComponentPhysics3D
// adopts it); the new event model's after a copy. The component remains responsible for it: it
// deletes the port when it dies, taking it out of whichever list holds it, and it keeps the event
// model of a copy alive so that the list holding the port cannot go away first.
#include "JXModelComponent.h"

#include <memory>
#include <string>

class JXAttributeBool;
class JXAttributeBrainEvent;
class JXAttributeFloat;
class JXModelBrainEvent;
template <class Model> class JXAttributeRow;

class JXModelComponentBrainEvent : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentBrainEvent, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentBrainEvent)

public:
    static std::shared_ptr<JXModelComponentBrainEvent> create()
    {
        return makeModel<JXModelComponentBrainEvent>("");
    }

    ~JXModelComponentBrainEvent() override;

    // JXModel's keys, the port's name while another model's list holds the port, then the event
    // model's name and "event" while the port refers to one.
    void collectKeys() const override;
    // JXModel's sub-maps, then "event" = the id of the event model the port refers to.
    void pack(JXMessagePackMap& map) const override;
    // JXModel's sub-maps; the port takes the model's name (silently) and, when "event" names a
    // brain-event model, refers to it; that model then takes the component's name.
    void unpack(const JXMessagePackMap& map) override;
    // While the port stands in another model's list, the component writes and reads the port's
    // link sub-map under the port's name itself; in its own list JXModel's pass already does.
    void packConnections(JXMessagePackMap& map) const override;
    void unpackConnections(const JXMessagePackMap& map) override;

    // Never null.
    JXAttributeBrainEvent* getEventPort() const { return m_eventPort; }
    // Empty when the port refers to none.
    std::shared_ptr<JXModelBrainEvent> getEvent() const;
    float getPriority() const;
    bool isSelfInterruptible() const;

protected:
    explicit JXModelComponentBrainEvent(const std::string& name);
    // A fresh port and a fresh event model of the source's name, registered with the model
    // controller; the port stands in the new event model's list and refers to it.
    JXModelComponentBrainEvent(const JXModelComponentBrainEvent& source);

private:
    static const JXAttributeRow<JXModelComponentBrainEvent> kAttributes[];

    // The port's new name unless its owner has another attribute of that name (the rename would
    // break the unique names of the owner's list): then it keeps its name and one line is logged.
    void renamePort(const std::string& name);
    bool portStandsHere() const;

    JXAttributeBrainEvent* m_eventPort = nullptr;
    JXAttributeFloat* m_priority = nullptr;
    JXAttributeBool* m_selfInterruptible = nullptr;
    // The event model made for a copy: its list may hold the port.
    std::shared_ptr<JXModelBrainEvent> m_copyEvent;
};
