#pragma once
// BEHAVIOUR COMPONENT STAND-INS — what the screens and the 2D runtime objects call of the
// behaviour component runtime before that runtime exists, with the names and operations the real
// classes will have. Each does only what those callers rely on, and records the calls it gets so
// that tests can see them. The issue that builds the component runtime replaces each class here
// by the real one and deletes it from this file.
#include <memory>
#include <string>
#include <vector>

// A runtime component owned by a 2D object or a compound.
class JXComponent {
public:
    JXComponent() = default;
    virtual ~JXComponent() = default;

    JXComponent(const JXComponent&) = delete;
    JXComponent& operator=(const JXComponent&) = delete;

    virtual void update(float dt);
    // The activation hook: empty in the base (the rotation mapper overrides it).
    virtual void activate();
    virtual void start();
    // The owner's state changed; components read the new state from their owner.
    virtual void onOwnerStateChange();
    virtual void setActive(bool active);
    virtual bool isActive() const { return m_active; }

    // Every call received, in order: "update", "activate", "start", "onOwnerStateChange",
    // "setActive true" / "setActive false", "setMoving true" / "setMoving false".
    const std::vector<std::string>& getRecordedCalls() const { return m_calls; }

protected:
    void record(std::string call) { m_calls.push_back(std::move(call)); }

private:
    bool m_active = false;
    std::vector<std::string> m_calls;
};

// Moves its owner while it is moving.
class JXComponentMove : public JXComponent {
public:
    // Starts or stops moving; keepCurrentVelocity keeps the owner's velocity at the switch.
    void setMoving(bool moving, bool keepCurrentVelocity);
    bool isMoving() const { return m_moving; }

private:
    bool m_moving = false;
};

// The health of its owner; looked up by class.
class JXComponentHealth : public JXComponent {};

// The components of one owner.
class JXCompound {
public:
    // Owns the component.
    void addComponent(std::unique_ptr<JXComponent> component);
    const std::vector<std::unique_ptr<JXComponent>>& getComponents() const { return m_components; }
    // Calls start on every component, in order.
    void startComponents();

private:
    std::vector<std::unique_ptr<JXComponent>> m_components;
};
