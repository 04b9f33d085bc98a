#pragma once
// Generated half of the event observer: an invisible object of a UI screen that waits for a game
// event ("Event Type": "kGameOver", "kTimeout", a score limit …) and then follows the first link
// of its output port to another screen or calls "Function".
//
// The output port is a plain attribute named after the observer (created with the constructor's
// name, renamed to the model's "Name" after every unpack). When another attribute of the observer
// carries that name (an observer named "Time") the port keeps its name: code that follows the
// observer's link reaches the port through getEventPort, never by the observer's name.
#include "JXModelObject.h"

#include <cstdint>
#include <string>

class JXAttributeBool;
class JXAttributeFloat;
class JXAttributeStringList;
class JXAttributeUInt;
template <class Model> class JXAttributeRow;

class JXBaseModelObjectEventObserver : public JXModelObject {
public:
    const std::string& getEventType() const;
    // Threshold of the score events.
    float getLimitNumber() const;
    // Plays of the screen that "kSecondPlay" and "kRequestReview" compare with.
    float getPlaysBeforeRedirect() const;
    // Delay of "kTimeout" in milliseconds.
    std::uint32_t getTime() const;
    const std::string& getFunction() const;
    bool isPauseCurrentWorld() const;
    JXBaseAttribute* getEventPort() const { return m_eventPort; }

    // The model's keys, then the port takes the observer's "Name" (reported).
    void unpack(const JXMessagePackMap& map) override;
    // Gives the port the observer's current "Name" unless another attribute of the observer has
    // that name; then the port keeps its name and one line naming the observer is logged.
    void updateEventPortName();

protected:
    explicit JXBaseModelObjectEventObserver(const std::string& name);
    // The port is found under the source port's own name, which may differ from the source's
    // "Name" when the port could not take it.
    JXBaseModelObjectEventObserver(const JXBaseModelObjectEventObserver& source);

private:
    static const JXAttributeRow<JXBaseModelObjectEventObserver> kAttributes[];

    JXAttributeStringList* m_eventType = nullptr;
    JXAttributeFloat* m_limitNumber = nullptr;
    JXAttributeFloat* m_playsBeforeRedirect = nullptr;
    JXAttributeUInt* m_time = nullptr;
    JXAttributeStringList* m_function = nullptr;
    JXAttributeBool* m_pauseCurrentWorld = nullptr;
    JXBaseAttribute* m_eventPort = nullptr;
};
