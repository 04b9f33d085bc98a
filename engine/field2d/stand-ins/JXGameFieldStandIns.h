#pragma once
// 2D GAME FIELD STAND-INS — what the screens, widgets and runtime objects call of the 2D game field
// before the field exists, with the names and operations the real classes will have. Each does
// only what those callers rely on and records what it is asked, so that tests can see it; nothing
// here plays a game. The issue that builds the 2D game field replaces each class here by the real
// one and deletes it from this file.
#include "JXPObject.h"
#include "JXPObjectAsset.h"
#include "base/Vec2.h"
#include "scene/Node.h"

#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

class JXBaseModelObject;
class JXModelObjectAccelerometer;
class JXModelObjectManipulator;

// The tilt control: holds the accelerometer model of the screen that placed one.
class JXPObjectAccelerometer {
public:
    // Made on first use.
    static JXPObjectAccelerometer* getInstance();
    // Deletes the singleton; the next getInstance makes a new one.
    static void destroyShared();

    virtual ~JXPObjectAccelerometer() = default;
    // An empty pointer unbinds it.
    virtual void setModel(const std::shared_ptr<JXModelObjectAccelerometer>& model) { m_model = model; }
    const std::shared_ptr<JXModelObjectAccelerometer>& getModel() const { return m_model; }

private:
    JXPObjectAccelerometer() = default;
    std::shared_ptr<JXModelObjectAccelerometer> m_model;
};

// A node bound to a manipulator model (the joystick derives from it).
class JXPObjectManipulator : public fw::Node {
public:
    explicit JXPObjectManipulator(std::shared_ptr<JXModelObjectManipulator> model);
    // Keeps the model (the joystick also places its node by it).
    virtual void setModel(std::shared_ptr<JXModelObjectManipulator> model) { m_model = std::move(model); }
    // The model's "Sensitivity"; 0 without a model.
    virtual float getSensitivity() const;
    // The model's "Control Style" is "kControlStyleAbsolute".
    bool isAbsolute() const;
    const std::shared_ptr<JXModelObjectManipulator>& getModel() const { return m_model; }

private:
    std::shared_ptr<JXModelObjectManipulator> m_model;
};
