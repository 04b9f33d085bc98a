#pragma once
// The sub-scene component ("Sub Scene"): shows a sub-scene model inside its owning asset entity.
// An empty JXSprite3D carries the sub-scene's skeleton; under it hangs a tree of asset entities
// built from the sub-scene's entity-asset model and its descendants, which this component
// initialises, starts and updates itself (they are not entities of the screen). It plays keyframe
// animations on the node with JXAnimate3D actions (JXAnimateForever when looped), reads and
// writes bone values, hangs entities on the skeleton's attach nodes and colours the mesh
// components of its entities. Scripts see it as "Sub Scene"; keyframe-animation components play
// through it.
//
// An animation is identified by its keyframe-animation model: one playing entry per model, each
// holding one reference to its action. The cross-fade time is the framework's single Animate3D
// transition time: setting it here changes every later animation start of any sprite.
//
// Without an owning asset entity (a scene's own component) or without a sub-scene model it
// builds no node and stays inert: every operation then does nothing or answers its neutral value.
// The node and the entities are retained while the component lives; their parents own them in
// the scene graph. Main thread only.
#include "JXComponent.h"

#include "base/Color.h"
#include "base/Quaternion.h"
#include "base/Vec3.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class JXComponentAnimation3D;
class JXEntityAssetCc;
class JXEntityCc;
class JXModelEntityAsset;
class JXModelKeyframeAnimation;
class JXScreenScene3D;
class JXSprite3D;

namespace fw {
class ActionInterval;
class Animate3D;
class Node;
}  // namespace fw

class JXComponentSubScene : public JXComponent {
public:
    // A playing animation: its model and its action (a JXAnimate3D, or a JXAnimateForever
    // wrapping one), retained.
    struct PlayingAnimation {
        std::shared_ptr<JXModelKeyframeAnimation> animation;
        fw::ActionInterval* action = nullptr;
    };

    JXComponentSubScene();
    ~JXComponentSubScene() override;

    // The "onRemove" hooks of every entity, in creation order, once. The compound that holds this
    // component calls it with its own hooks, so they run while the owner and its screen are whole.
    void runRemoveHooks();

    // The node, then every entity; then finished animations leave the list (last to first).
    void update(float dt) override;
    // Each entity initialises its components.
    void init() override;
    // Each entity's components start; then active when "Enabled" is unlinked and true.
    void start() override;
    // Shown and resumed, or hidden and paused.
    void setActive(bool active) override;
    // The i-th entity (from 1) gets global Z depth + i x 0.0001, added one step at a time in
    // float; the stored depth is returned.
    float setGlobalDepth(float depth) override;
    // The node's z position; the largest float without a node.
    float getDepth() const override;
    // The base attach, then the sub-scene is built.
    void attachToCompound(JXCompound* compound) override;
    // "Enabled" switches the component on and off.
    void onBoolSignal(JXComponent* sender, JXBaseAttribute* port, bool value) override;

    // Starts the animation (a playing one restarts from its beginning, whatever loop says) and
    // returns its action; null without node, model or a readable animation file. A file that
    // cannot be read is named in the log once for each model (a game may ask every frame).
    fw::ActionInterval* playAnimation(const std::shared_ptr<JXModelKeyframeAnimation>& animation, bool loop);
    void stopAnimation(const std::shared_ptr<JXModelKeyframeAnimation>& animation);
    bool isAnimationPlaying(const std::shared_ptr<JXModelKeyframeAnimation>& animation) const;
    // 0 when not playing.
    float getAnimationSpeed(const std::shared_ptr<JXModelKeyframeAnimation>& animation) const;
    void setAnimationSpeed(const std::shared_ptr<JXModelKeyframeAnimation>& animation, float speed);
    // Seconds into the current round; -1 when not playing.
    float getAnimationTimeElapsed(const std::shared_ptr<JXModelKeyframeAnimation>& animation) const;
    // The shared transition time while the animation plays; 0 when not playing.
    float getAnimationTransitionTime(const std::shared_ptr<JXModelKeyframeAnimation>& animation) const;
    // Sets the shared transition time while the animation plays; a negative time changes nothing.
    void setAnimationTransitionTime(const std::shared_ptr<JXModelKeyframeAnimation>& animation, float seconds);
    // The playing animations, in the order they started.
    std::vector<std::shared_ptr<JXModelKeyframeAnimation>> getAnimations() const;
    const std::vector<PlayingAnimation>& getPlayingAnimations() const { return m_playing; }

    // Scale is set to (0, 0, 0) first; the bone's pending manual value (or its local pose, weight
    // 1) fills the outputs when the node's skeleton has the bone.
    void getJointValue(const std::string& boneName, fw::Vec3& translation, fw::Quaternion& rotation, fw::Vec3& scale,
                       float& weight) const;
    // A manual value of the bone, mixed in with the weight at the next draw.
    void setJointValue(const std::string& boneName, const fw::Vec3& translation, const fw::Quaternion& rotation,
                       const fw::Vec3& scale, float weight);
    // Moves the entity under the attach node of the bone; the attach node takes the entity's
    // camera mask. Nothing without such a bone.
    void attachEntity(const std::string& boneName, JXEntityCc* entity);
    // The mesh components of every entity, entity by entity.
    std::vector<JXComponentAnimation3D*> getMeshComponents() const;
    // Channels 0..255, to every mesh component.
    void setColor(const fw::Color4F& color);

    JXSprite3D* getSprite() const { return m_node; }
    JXEntityAssetCc* getRootEntity() const { return m_rootEntity; }
    const std::vector<JXEntityAssetCc*>& getEntities() const { return m_entities; }

private:
    void buildSubScene();
    // The entity of the model under parent, then its children's (pre-order); returns it.
    JXEntityAssetCc* createEntityTree(const std::shared_ptr<JXModelEntityAsset>& model, fw::Node* parent,
                                      JXScreenScene3D* screen, std::vector<const JXModelEntityAsset*>& path);
    void placeNode(JXEntityAssetCc* owner);
    const PlayingAnimation* findPlaying(const std::shared_ptr<JXModelKeyframeAnimation>& animation) const;
    // The Animate3D of an entry (the inner one of a looped entry).
    static fw::Animate3D* animateOf(const PlayingAnimation& entry);
    // Lowers the shared transition time to the smallest non-negative time left by any playing
    // entry, so that no fade outlasts the animation it fades out.
    void fitTransitionTime() const;
    void releaseFinishedAnimations();

    JXSprite3D* m_node = nullptr;                  // retained
    JXEntityAssetCc* m_rootEntity = nullptr;       // one of m_entities
    std::vector<JXEntityAssetCc*> m_entities;      // retained
    std::vector<PlayingAnimation> m_playing;
    // The files of the models whose unreadable file the log has named.
    std::set<std::string> m_unreadableLogged;
};
