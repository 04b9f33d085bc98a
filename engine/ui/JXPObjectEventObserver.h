#pragma once
// The invisible runtime object of an event observer on a UI screen. Every frame it tests its
// model's "Event Type" (the game is over, a score passes "Limit Number", "Time" has run out, the
// run started in the last level section of its world, the screen has been played often enough)
// and, once the condition holds, asks the current UI screen to close and then open the model its
// port links to, pausing the running 3D screen or letting it run as "Pause Current World" says.
// The current UI screen is the stack's; while the stack runs a 2D game field, which shows its own
// UI screens, it is the field's UI layer (its heads-up display), and the game over is the field's.
// "kRequestReview" instead counts the screen's plays and asks the platform for a store review.
//
// An observer fires at most once in its life; "kSecondPlay", "kRequestReview" and "kLastScene"
// test their condition only once. Nothing happens without a current UI screen, nor (except for
// "kRequestReview") without a link. The screen adds it to its update list. Main thread only.
#include "scene/Node.h"

#include <memory>
#include <string>

class JXModel;
class JXModelObjectEventObserver;
class JXPScreenUi;

class JXPObjectEventObserver : public fw::Node {
public:
    // A new active observer of the model. Autoreleased.
    static JXPObjectEventObserver* create(const std::shared_ptr<JXModelObjectEventObserver>& model);

    void update(float dt) override;
    // Keeps the model; the time-out starts at "Time" (milliseconds) / 1000 seconds.
    virtual void setModel(const std::shared_ptr<JXModelObjectEventObserver>& model);

    const std::shared_ptr<JXModelObjectEventObserver>& getModel() const { return m_model; }
    bool isActive() const { return m_active; }
    // Seconds left of the "kTimeout" count-down.
    float getTimeLeft() const { return m_timeLeft; }

protected:
    JXPObjectEventObserver() = default;
    // Asks the platform for a store review.
    virtual void requestReview();

private:
    // The tests of the event kinds; each fires through the UI screen when its condition holds.
    void testGameOver(JXPScreenUi& ui, const std::shared_ptr<JXModel>& target);
    void testSecondPlay(JXPScreenUi& ui, const std::shared_ptr<JXModel>& target);
    void testRequestReview(JXPScreenUi& ui);
    void testLastScene(JXPScreenUi& ui, const std::shared_ptr<JXModel>& target);
    // True when the type named a score kind (whatever the outcome of its test).
    bool testScore(const std::string& type, JXPScreenUi& ui, const std::shared_ptr<JXModel>& target);
    void testTimeout(float dt, JXPScreenUi& ui, const std::shared_ptr<JXModel>& target);
    // The current UI screen closes, then opens the target with the run mode of "Pause Current
    // World" (0 pauses the 3D screen, 1 resumes it).
    void fire(JXPScreenUi& ui, const std::shared_ptr<JXModel>& target);

    std::shared_ptr<JXModelObjectEventObserver> m_model;
    bool m_active = true;
    float m_timeLeft = 0.0f;
};
