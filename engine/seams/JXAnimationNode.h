#pragma once
// What the widgets, the game-field objects and the 2D animation components need of the display
// node of an animation model: making one, playing, stopping and timing it, fading and tinting
// it, its objects' game layer, its z order on a game field and a handle that expires with it.
// Callers that know the field's class get it back through asAnimationObject. Main thread only.
//
// Implemented by the 2D game field's animation node (JXPAnimationObject, field2d), which derives
// from it; the maker is installed at start-up by the 2D field's services
// (JXPGameFieldServices::install).
#include "base/Color.h"
#include "scene/Node.h"

#include <functional>
#include <memory>

class JXModelAnimation;
class JXPAnimationObject;

class JXAnimationNode : public fw::Node {
public:
    // Makes an autoreleased node; see create.
    using Maker = std::function<JXAnimationNode*(const std::shared_ptr<JXModelAnimation>& model, fw::Node* owner,
                                                 bool activateSpawners)>;

    // The installed maker's node; null, with the log line "[JXAnimationNode] no maker installed",
    // before one is installed.
    static JXAnimationNode* create(const std::shared_ptr<JXModelAnimation>& model, fw::Node* owner,
                                   bool activateSpawners);
    // An empty function uninstalls.
    static void installMaker(Maker maker);

    virtual void play() = 0;
    virtual void stop() = 0;
    virtual void setFrame(int frame) = 0;
    // 0..1.
    virtual void setOpacity(float opacity) = 0;
    // The node's own opacity (0..255) stays callable beside it: a whole-number argument is then
    // ambiguous instead of silently read as a fraction.
    using fw::Node::setOpacity;
    virtual void setColor4F(const fw::Color4F& color) = 0;
    virtual void setAdditiveBlending(bool additive) = 0;
    virtual void spawnObjects() = 0;
    // The game layer of every object of the node (null outside a game field).
    virtual void setChildrenOwner(fw::Node* gameLayer) = 0;
    virtual int getFrameCount() const = 0;
    virtual int getDurationFrames() const = 0;
    virtual int getFieldZOrder() const = 0;
    virtual const std::shared_ptr<JXModelAnimation>& getModel() const = 0;
    virtual JXPAnimationObject* asAnimationObject() = 0;
    // A handle that expires when the node starts being destroyed (script objects other than the
    // node's own wrapper keep one).
    virtual std::weak_ptr<JXAnimationNode> getLivenessHandle() const = 0;

    // Runs every time the animation time passes the model's "Duration"; owners set it directly.
    std::function<void()> animationEndedCallback;
};
