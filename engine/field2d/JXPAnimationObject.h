#pragma once
// The display node of an animation model: one runtime node per object the animation lists
// (images with their frame animations, labels, particle emitters, lights, trails, flags, units,
// power-ups; entity proxies are spawned on request), placed as the model places them, played,
// stopped, faded, tinted and timed together. Characters, units, power-ups, UI buttons, the 2D
// animation components and the script class "Animation" show their animations through it; the
// node makes its own script wrapper of that class.
//
// The node is not scheduled: its owner calls update every frame. Its time runs only while it is
// visible; each time the summed time passes the model's "Duration" it starts again from 0 (the
// remainder is dropped) and the end callback runs. Without "Loop" the images then freeze until
// play. Child models are walked in the order of their model ids (then their addresses), so that
// children of equal "Z Depth" draw in a reproducible order.
//
// An animation whose objects build animations of their own (a unit's idle animation) may list
// itself again through them; nesting stops at kMaxNesting levels with the log line
// "Warning: animation nesting too deep". Main thread only.
#include "JXAnimationNode.h"
#include "JXJsObject.h"
#include "JXLivenessToken.h"
#include "base/Color.h"
#include "base/Rect.h"
#include "scene/Node.h"

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class JXModel;
class JXModelAnimation;
class JXModelObject;
class JXModelObjectEntityProxy;

class JXPAnimationObject : public JXAnimationNode, public JXJsObject {
public:
    // Animation nodes built inside the construction of another (through the objects they make)
    // stop at this depth.
    static constexpr int kMaxNesting = 16;

    // Constructed and autoreleased. owner is not used; activateSpawners: spawner units start
    // spawning (the character selector of UI screens passes false).
    static JXPAnimationObject* create(const std::shared_ptr<JXModelAnimation>& model, fw::Node* owner,
                                      bool activateSpawners);
    ~JXPAnimationObject() override;

    // elapsed back to 0; images restart their frame animations, particles resume.
    void play() override;
    // elapsed back to 0; images stop their frame animations, particles stop emitting.
    void stop() override;
    // Every image shows that frame.
    void setFrame(int frame) override;
    // 0..1: images through their alpha factor, every other object through its own opacity.
    void setOpacity(float opacity) override;
    // The alpha as setOpacity, then red, green and blue (x 255, truncated) on images and labels.
    void setColor4F(const fw::Color4F& color) override;
    void setAdditiveBlending(bool additive) override;
    // Makes the entity proxies' objects again at every call, on a running game field whose world
    // is not stepping; nothing otherwise.
    void spawnObjects() override;
    // Every runtime object of the node gets the game layer (null outside a game field).
    void setChildrenOwner(fw::Node* gameLayer) override;
    // The number of objects the model lists; 0 without a model.
    int getFrameCount() const override;
    // "Duration" x 30, truncated.
    int getDurationFrames() const override;
    fw::Rect getRect() const { return rect; }
    // The footprint again: the union, from (0, 0, 0, 0), of every child's size centred on this
    // node's position.
    void updateRect();
    // The node of the model's index-th object; null when it has none.
    fw::Node* getObjectNode(int index) const;

    // Children merged, starting from the first box; the zero rectangle without children.
    fw::Rect getBoundingBox() const override;
    // Images only; the node's own scheduling is not touched.
    void pause() override;
    void resume() override;
    void setGlobalZOrder(float globalZOrder) override;
    // A parent's tag becomes the tag of this node and of every object node.
    void setParent(fw::Node* parent) override;
    void setVisible(bool visible) override;
    void update(float dt) override;
    // The local z order of the parent, or this node's own without a parent.
    virtual int getParentZOrder() const;
    // Walking up through game objects and animation nodes: in the game layer, the parent z order
    // of the last animation node passed; elsewhere 0.
    int getFieldZOrder() const override;

    // animationEndedCallback (JXAnimationNode) runs every time the time passes "Duration".

    float getElapsed() const { return elapsed; }
    const std::shared_ptr<JXModelAnimation>& getModel() const override { return model; }
    JXPAnimationObject* asAnimationObject() override { return this; }
    float getOpacity() const { return opacity; }
    std::weak_ptr<JXAnimationNode> getLivenessHandle() const override { return liveness.getHandle(); }

private:
    // Child models in id order (identity breaks ties).
    struct ModelOrder {
        bool operator()(const std::shared_ptr<JXModelObject>& a, const std::shared_ptr<JXModelObject>& b) const;
    };
    using ObjectNodes = std::map<std::shared_ptr<JXModelObject>, fw::Node*, ModelOrder>;

    JXPAnimationObject(const std::shared_ptr<JXModelAnimation>& model, bool activateSpawners);

    // The steps of construction.
    void makeObjectNodes(bool activateSpawners);
    fw::Node* makeFieldObject(const std::shared_ptr<JXModelObject>& child, bool activateSpawners);
    void nestObjectNodes();
    void placeObjectNodes();

    template <class Visit>
    void forEachImage(Visit visit) const;
    template <class Visit>
    void forEachParticles(Visit visit) const;

    float elapsed = 0.0f;
    fw::Rect rect;
    std::shared_ptr<JXModelAnimation> model;
    ObjectNodes objectNodes;  // retained; children of this node or of another object node
    std::vector<std::shared_ptr<JXModelObjectEntityProxy>> entityProxies;
    float opacity = 1.0f;
    JXLivenessToken<JXAnimationNode> liveness{this};
};
