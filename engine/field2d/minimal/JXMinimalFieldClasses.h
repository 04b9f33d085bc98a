#pragma once
// MINIMAL 2D FIELD CLASSES — runtime objects that the game field (and, later, the asset-object
// factory) names before the issue that builds each of them. Each is the real class with its real
// name, kind and operations, doing the least its callers rely on. The issue that builds a class
// moves it out of this file into a file of its own.
#include "JXPObject.h"
#include "JXPObjectAsset.h"
#include "base/Vec2.h"

#include <memory>
#include <vector>

class JXModelObjectBackground;
class JXModelObjectMirror;

// A parallax background layer (kind 8), a child of the game layer placed from its model. The
// scrolling and tiling are not built yet: scroll does nothing and reset puts the layer back where
// it started.
class JXPObjectBackgroundLayer : public JXPObject {
public:
    static constexpr int kKind = 8;

    // Autoreleased; position, rotation and scale from the model at time 0.
    static JXPObjectBackgroundLayer* create(const std::shared_ptr<JXModelObjectBackground>& model);

    // amount: scene points the view moved (step.x + step.y) in dt seconds.
    void scroll(float amount, float dt);
    // Back to the start position.
    void reset();
    const fw::Vec2& getStartPosition() const { return m_startPosition; }

private:
    explicit JXPObjectBackgroundLayer(const std::shared_ptr<JXModelObjectBackground>& model);

    fw::Vec2 m_startPosition;
};

// A water mirror (kind 2048): the field draws itself once more into each mirror between its
// beginCapture and endCapture. The reflection itself is not built yet: both do nothing.
class JXPObjectAssetMirror : public JXPObjectAsset {
public:
    static constexpr int kKind = 2048;

    explicit JXPObjectAssetMirror(std::shared_ptr<JXBaseModelObject> model);

    virtual void beginCapture();
    virtual void endCapture();
};

// A particle emitter object (kind 32). The emitters are not built yet: the object records what
// the animation display node asks of it (its updates' dt, resume, stopEmitters), so that the
// node's timing can be seen.
class JXPObjectAssetParticles : public JXPObjectAsset {
public:
    static constexpr int kKind = 32;

    explicit JXPObjectAssetParticles(std::shared_ptr<JXBaseModelObject> model);

    // Restarts emission.
    void resume() override;
    // Stops emission (live particles finish).
    virtual void stopEmitters();
    void update(float dt) override;

    bool isEmitting() const { return m_emitting; }
    const std::vector<float>& getRecordedSteps() const { return m_steps; }

private:
    bool m_emitting = true;
    std::vector<float> m_steps;
};
