#pragma once
// The mesh display component ("3D Model"): shows one mesh as a JXSprite3D child of its owning
// asset entity, with a material program chosen from a feature key and one of four blendings, and
// keeps node and material in step with its component model and the owning entity's model, both of
// which it observes. Scripts see it as "Model3D".
//
// Without an owning asset entity (a scene model's own component, a 2D asset object's) it builds
// no node, observes no entity model and stays inert. A mesh whose file cannot be read gives no
// node either: the component then behaves as without mesh (no node, empty bounds, the largest
// float as depth). The node is retained while the component holds it; the program state is its
// own (one per component, on the shared cached program). Main thread only.
#include "JXComponent.h"
#include "JXMaterialFeatures.h"
#include "JXModelConsumer.h"

#include "base/AABB.h"
#include "base/Color.h"
#include "base/OBB.h"
#include "base/Vec2.h"

#include <memory>
#include <set>
#include <string>

class JXModelEntity;
class JXModelMesh;
class JXModelSpriteContainer;
class JXScreenScene3D;
class JXSprite3D;

namespace fw {
class GLProgramState;
struct Mat4;
}  // namespace fw

class JXComponentAnimation3D : public JXComponent, public JXModelConsumer {
public:
    JXComponentAnimation3D();
    ~JXComponentAnimation3D() override;

    void initWithModel(const std::shared_ptr<JXModel>& model) override;
    void setActive(bool active) override;
    // The node's global Z, then the stored depth (returned).
    float setGlobalDepth(float depth) override;
    // The node's z position (scene points); the largest float without a node.
    float getDepth() const override;
    void attachToCompound(JXCompound* compound) override;
    void onBoolSignal(JXComponent* sender, JXBaseAttribute* port, bool value) override;
    void onVec3Signal(JXComponent* sender, JXBaseAttribute* port, fw::Vec3 value) override;
    void attributeChanged(JXBaseAttribute* attribute, int changeKind) override;

    JXSprite3D* getSprite() const { return m_node; }
    fw::GLProgramState* getProgramState() const { return m_programState; }
    const JXMaterialFeatures& getMaterialFeaturesInUse() const { return m_features; }

    // Colour channels 0..255.
    const fw::Color4F& getColor() const { return m_color; }
    void setColor(const fw::Color4F& color);
    // A node exists and draws with a blend function other than DISABLE.
    bool hasBlending() const;
    const std::string& getBlending() const { return m_blending; }
    void setBlending(const std::string& blending);
    const std::shared_ptr<JXModelMesh>& getMeshModel() const { return m_meshModel; }
    void setMesh(const std::shared_ptr<JXModelMesh>& mesh);
    // The first mesh model of the store of that name; nothing when none, which the log says once
    // for each name.
    void setMeshByName(const std::string& name);
    // An empty pointer clears the texture.
    void setTextureModel(const std::shared_ptr<JXModelSpriteContainer>& texture);
    // The first sprite container of the store of that name; nothing when none, which the log says
    // once for each name.
    void setTexture(const std::string& name);
    const fw::Vec2& getTextureScale() const { return m_textureScale; }
    void setTextureScale(const fw::Vec2& scale);
    const fw::Vec2& getTextureOffset() const { return m_textureOffset; }
    void setTextureOffset(const fw::Vec2& offset);
    // Builds the material with the flag; with keep false the previous flag is stored back after
    // the build (the material stays as built until the next one). Whether a new state was built.
    bool setReceiveShadows(bool receive, bool keep);
    bool isReceiveShadows() const { return m_receiveShadow; }
    bool isCastShadow() const { return m_castShadow; }
    void setCastShadow(bool cast);

    // The feature key the current values ask for.
    JXMaterialFeatures getMaterialFeatures() const;
    // A new program state only when the key changed; true when one was built.
    bool updateMaterial();
    void applyBlending();
    void rebuildNode();

    // The node's own box (scene points, node space); empty without a node.
    fw::AABB getLocalAABB() const;
    // In model units: the local box through the node's parent or world transform, divided by 50.
    fw::AABB getTransformedAABB() const;
    fw::AABB getWorldAABB() const;
    // The same for oriented boxes: centre and extents divided by 50, axes unit vectors.
    fw::OBB getTransformedOBB() const;
    fw::OBB getWorldOBB() const;

private:
    // The screen of the owning entity; null without one.
    JXScreenScene3D* getScreen() const;
    bool isEssential2D() const;
    // The opacity rule: the component draws transparent.
    bool isTransparent() const;
    bool isAlphaTest() const;
    void sendDiffuseColor();
    void bindTexture();
    void readAttachValues();
    void placeNode();
    void releaseNode();
    fw::AABB boxThrough(const fw::Mat4& transform) const;
    fw::OBB orientedBoxThrough(const fw::Mat4& transform) const;
    // One log line for a name that a script looked up and no model of the kind bears.
    void logUnknownName(const char* kind, const char* call, const std::string& name);

    std::shared_ptr<JXModelEntity> m_entityModel;
    JXSprite3D* m_node = nullptr;  // retained while held
    fw::Color4F m_color;
    std::shared_ptr<JXModelSpriteContainer> m_textureModel;
    fw::Vec2 m_textureScale;
    fw::Vec2 m_textureOffset;
    std::shared_ptr<JXModelMesh> m_meshModel;
    std::string m_blending;
    float m_specularIntensity = 0.0f;
    float m_specularHardness = 0.0f;
    bool m_castShadow = true;
    bool m_receiveShadow = true;
    fw::GLProgramState* m_programState = nullptr;  // retained
    JXMaterialFeatures m_features;
    std::set<std::string> m_unknownNamesLogged;  // "kind/name"
};
