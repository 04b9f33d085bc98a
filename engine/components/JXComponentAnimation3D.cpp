/*
 * Turns the attributes of a component model into one mesh node with its own program state, and
 * keeps both current while the observed models change. Attaching copies the attribute values into
 * members, builds the node from them and then sets its visibility. Changes of colour, blending or
 * texture store a member and call updateMaterial: true means a new state was built with all its
 * values, false means the feature key is unchanged and the caller has to send its one changed
 * value itself. A new mesh replaces the whole node, while the program state can outlive it. Node
 * and state may each be null, so the methods check before using them.
 */
#include "JXComponentAnimation3D.h"

#include "JXAttributeBool.h"
#include "JXAttributeColor.h"
#include "JXAttributeFloat.h"
#include "JXAttributeMesh.h"
#include "JXAttributePoint.h"
#include "JXAttributeSprite.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXAttributeVector3D.h"
#include "JXCompound.h"
#include "JXDebugLog.h"
#include "JXEntityAssetCc.h"
#include "JXMath.h"
#include "JXModelComponentAnimation3D.h"
#include "JXModelController.h"
#include "JXModelMesh.h"
#include "JXModelScene.h"
#include "JXModelSpriteContainer.h"
#include "JXModelUnitBoxes.h"
#include "JXScreenScene3D.h"
#include "JXShaderPrograms.h"
#include "JXSprite3D.h"

#include "3d/Mesh.h"
#include "base/Vec4.h"
#include "gl/GLProgramState.h"
#include "renderer/BlendFunc.h"

#include <limits>

namespace {

// Scene points in one model unit: a model position z of 1.25 becomes 62.5 points. The node's scale
// carries the same factor, so a model scale of 2 becomes a node scale of 100.
constexpr float kComponentAnimation3DPointsPerUnit = 50.0f;

// The attribute of the model by name and class; null when missing or of another class.
template <class Attribute>
const Attribute* modelAttribute(const std::shared_ptr<JXModel>& model, const std::string& name)
{
    return model ? dynamic_cast<const Attribute*>(model->getAttribute(name)) : nullptr;
}

// The attribute found through the component's port table, where an entity override wins.
template <class Attribute>
const Attribute* portAttribute(const JXComponent& component, const std::string& name)
{
    return dynamic_cast<const Attribute*>(component.getAttribute(name));
}

bool isPort(const JXComponent& component, const JXBaseAttribute* port, const char* name)
{
    // Compares by identity, so a port of the same name on another model does not match. The null
    // test comes first because a name that the model lacks also gives null and would otherwise
    // equal a null port.
    return port && component.getModel() && component.getModel()->getAttribute(name) == port;
}

} // namespace

JXComponentAnimation3D::JXComponentAnimation3D()
{
    // Just the starting value of the key. The first updateMaterial builds whatever the key says,
    // because there is no program state yet.
    m_features.sceneUniforms = true;
    createJsObject("Model3D");
}

JXComponentAnimation3D::~JXComponentAnimation3D()
{
    // Both models hold a plain pointer to this object, so it has to leave their consumer lists
    // before it dies; a later attribute change would otherwise call a destroyed component.
    if (getModel()) getModel()->removeConsumer(this);
    if (m_entityModel) m_entityModel->removeConsumer(this);
    m_entityModel.reset();
    releaseNode();
    if (m_programState) {
        m_programState->release();
        m_programState = nullptr;
    }
}

void JXComponentAnimation3D::initWithModel(const std::shared_ptr<JXModel>& model)
{
    JXComponent::initWithModel(model);
    // Paired with the removeConsumer call in the destructor.
    if (model) model->addConsumer(this);
}

// ---- Lifecycle ----

void JXComponentAnimation3D::attachToCompound(JXCompound* compound)
{
    JXComponent::attachToCompound(compound);
    JXEntityAssetCc* entity = getEntity();
    if (!entity) {
        return;  // no owning asset entity: no node, nothing observed
    }
    // Kept in a member so that the destructor can unregister from the same model, and so that
    // attributeChanged can recognise changes that come from the entity.
    m_entityModel = entity->getModel();
    if (m_entityModel) m_entityModel->addConsumer(this);
    // Has to run before rebuildNode, which takes the mesh, texture, colour, blending and shadow
    // flag from the members and not from the model.
    readAttachValues();
    rebuildNode();
    // Matters when there is no mesh: rebuildNode then returns before it builds a material. With a
    // mesh the state was just built for the same key, and this call returns false.
    updateMaterial();
    // Comes last so that the node already exists and takes the visibility; rebuildNode gave it the
    // active flag as it stood before.
    setActive(attributeValue(modelAttribute<JXAttributeBool>(getModel(), "Enabled")));
}

void JXComponentAnimation3D::readAttachValues()
{
    const std::shared_ptr<JXModel>& model = getModel();
    m_color = attributeValue(modelAttribute<JXAttributeColor>(model, "Color"));
    m_meshModel = attributeValue(portAttribute<JXAttributeMesh>(*this, "Mesh"));
    m_textureModel = attributeValue(portAttribute<JXAttributeSprite>(*this, "Texture"));
    // Goes through the setter because the change has to be announced to the shadow bookkeeping.
    // The other values are plain members that the material build reads afterwards.
    setCastShadow(attributeValue(modelAttribute<JXAttributeBool>(model, "Cast Shadow")));
    m_receiveShadow = attributeValue(modelAttribute<JXAttributeBool>(model, "Receive Shadow"));
    m_blending = attributeValue(modelAttribute<JXAttributeStringList>(model, "Blending"));
    m_specularIntensity = attributeValue(modelAttribute<JXAttributeFloat>(model, "Specular Intensity"));
    m_specularHardness = attributeValue(modelAttribute<JXAttributeFloat>(model, "Specular Hardness"));
    m_textureScale = attributeValue(portAttribute<JXAttributePoint>(*this, "Texture Scale"));
    m_textureOffset = attributeValue(portAttribute<JXAttributePoint>(*this, "Texture Offset"));
}

void JXComponentAnimation3D::releaseNode()
{
    if (!m_node) return;
    // Detached while the component's own reference still keeps the node alive, and released after
    // that. Shadow casting is announced at the end because a possible caster has left the scene.
    m_node->removeFromParent();
    m_node->release();
    m_node = nullptr;
    JXSprite3D::noteShadowCastingChanged();
}

// ---- Overrides of the component base ----

void JXComponentAnimation3D::setActive(bool active)
{
    JXComponent::setActive(active);
    if (m_node) m_node->setVisible(active);
}

float JXComponentAnimation3D::setGlobalDepth(float depth)
{
    if (m_node) m_node->setGlobalZOrder(depth);
    return JXComponent::setGlobalDepth(depth);
}

float JXComponentAnimation3D::getDepth() const
{
    return m_node ? m_node->getPositionZ() : std::numeric_limits<float>::max();
}

void JXComponentAnimation3D::onBoolSignal(JXComponent*, JXBaseAttribute* port, bool value)
{
    // Without a node the signal is dropped, and the active flag stays as it was.
    if (m_node && isPort(*this, port, "Enabled")) setActive(value);
}

void JXComponentAnimation3D::onVec3Signal(JXComponent*, JXBaseAttribute* port, fw::Vec3 value)
{
    if (!m_node) return;
    if (isPort(*this, port, "Position")) {
        // Replaces the model's position instead of adding to it, and is not multiplied by 50, so
        // the value has to arrive in scene points. The local order follows the new z, as in
        // placeNode.
        m_node->setPosition3D(value);
        m_node->setLocalZOrder(truncateTowardZero(value.z));
    } else if (isPort(*this, port, "Rotation")) {
        m_node->setRotation3D(value);
    } else if (isPort(*this, port, "Scale")) {
        // Unlike position and rotation, the value is added to the model's scale: model scale 1 and
        // value 0.5 give (1 + 0.5) * 50 = 75 on that axis, and a zero vector gives the model's own
        // scale.
        const fw::Vec3 scale =
            (attributeValue(modelAttribute<JXAttributeVector3D>(getModel(), "Scale")) + value) * kComponentAnimation3DPointsPerUnit;
        m_node->setScaleX(scale.x);
        m_node->setScaleY(scale.y);
        m_node->setScaleZ(scale.z);
    }
}

// Rules in order; the first that matches applies. Attributes of other models are not ours.
void JXComponentAnimation3D::attributeChanged(JXBaseAttribute* attribute, int)
{
    if (!attribute) return;
    const JXModel* owner = attribute->getModel();
    if (owner != getModel().get() && (!m_entityModel || owner != m_entityModel.get())) return;
    const std::string& name = attribute->getName();
    if (name == "Blending") {
        // Read again from the component's model, even when the changed attribute belongs to the
        // entity's model. A value set earlier through setBlending is overwritten here.
        m_blending = attributeValue(modelAttribute<JXAttributeStringList>(getModel(), "Blending"));
        if (!updateMaterial()) applyBlending();
    } else if (name == "Color") {
        m_color = attributeValue(modelAttribute<JXAttributeColor>(getModel(), "Color"));
        if (!updateMaterial()) sendDiffuseColor();
    } else if (isAttributeNamed(attribute, "Texture Scale")) {
        // Taken from the changed attribute itself, so a change made on the entity takes effect. It
        // is no part of the feature key, so a uniform is enough and no build is needed.
        m_textureScale = attributeValue(dynamic_cast<const JXAttributePoint*>(attribute));
        if (m_programState) m_programState->setUniformVec2("textureScale", m_textureScale);
    } else if (isAttributeNamed(attribute, "Texture Offset")) {
        m_textureOffset = attributeValue(dynamic_cast<const JXAttributePoint*>(attribute));
        if (m_programState) m_programState->setUniformVec2("textureOffset", m_textureOffset);
    } else if (name == "Alpha Test") {
        // Can move the material from opacity to alpha test and back. With an alpha texture and
        // colour alpha 255, switching the test on clears the opacity feature and sets alphaTest,
        // which asks for another program.
        updateMaterial();
    } else if (name == "Alpha Test Threshold") {
        // A blended or untested material does not get the threshold. When the test becomes active
        // through a new build, applyBlending reads the current value and sends it.
        if (!hasBlending() && isAlphaTest() && m_programState) {
            m_programState->setUniformFloat(
                "alphaTestThreshold", attributeValue(modelAttribute<JXAttributeFloat>(getModel(), "Alpha Test Threshold")));
        }
    }
}

// ---- Material ----

JXScreenScene3D* JXComponentAnimation3D::getScreen() const
{
    const JXEntityAssetCc* entity = getEntity();
    return entity ? entity->getScreen() : nullptr;
}

bool JXComponentAnimation3D::isEssential2D() const
{
    const JXScreenScene3D* screen = getScreen();
    const auto& scene = screen ? screen->getModel() : nullptr;
    return scene && scene->isEssentialMode() && scene->is2DMode();
}

bool JXComponentAnimation3D::isAlphaTest() const
{
    return attributeValue(modelAttribute<JXAttributeBool>(getModel(), "Alpha Test"));
}

bool JXComponentAnimation3D::isTransparent() const
{
    // "kDisabled" wins over any alpha: colour alpha 128 then still draws opaque. With another
    // blending the same colour is transparent, and so is colour alpha 255 with an alpha texture,
    // unless the alpha test is on.
    if (m_blending == "kDisabled") return false;
    const bool alphaTexture = m_textureModel && m_textureModel->hasAlpha() && !isAlphaTest();
    return alphaTexture || m_color.a < 255.0f;
}

JXMaterialFeatures JXComponentAnimation3D::getMaterialFeatures() const
{
    const JXScreenScene3D* screen = getScreen();
    JXMaterialFeatures features;
    features.texture = m_textureModel != nullptr;
    features.shading = attributeValue(modelAttribute<JXAttributeStringList>(getModel(), "Material")) == "kDefault";
    // Needs all four conditions, so a receiving component in a screen without a shadow pass gets a
    // program without shadows.
    features.shadows = screen && screen->getShadowPass() && screen->isShadowsEnabled() && m_receiveShadow;
    features.opacity = isTransparent();
    features.opacityMultiplied = features.opacity && m_blending == "kAlphaPremultiplied";
    // Opacity and alpha test exclude each other. With the test on but colour alpha 128 and
    // blending enabled, opacity is set and alphaTest stays false.
    features.alphaTest = !features.opacity && isAlphaTest();
    features.skin = m_meshModel && m_meshModel->hasSkin();
    features.fog = screen && screen->getModel() && screen->getModel()->isFogEnabled();
    features.uv1Scale = m_meshModel && m_meshModel->getUV1ActionType() == 1;
    features.sceneUniforms = screen != nullptr;
    return features;
}

bool JXComponentAnimation3D::updateMaterial()
{
    const JXMaterialFeatures features = getMaterialFeatures();
    // Keeps the state while the key is equal, which makes frequent calls cheap. A colour alpha
    // going from 200 to 100 keeps the key; going from 255 to 254 with blending enabled sets
    // opacity and builds a new state.
    if (m_programState && features == m_features) {
        return false;
    }
    if (m_programState) m_programState->release();
    m_features = features;
    m_programState = buildMaterialShader(features);
    if (m_programState) m_programState->retain();
    bindTexture();
    if (m_programState) {
        // Without the opacity feature the colour's alpha is ignored: alpha 128 under "kDisabled"
        // sends 1.0, while under "kAdditive" it sends 128 / 255, about 0.5.
        const float alpha = features.opacity ? m_color.a / 255.0f : 1.0f;
        m_programState->setUniformVec4("diffuseColor",
                                       fw::Vec4(m_color.r / 255.0f, m_color.g / 255.0f, m_color.b / 255.0f, alpha));
        m_programState->setUniformFloat("incandescence",
                                        attributeValue(modelAttribute<JXAttributeFloat>(getModel(), "Incandescence")));
        m_programState->setUniformFloat("specularIntensity", m_specularIntensity);
        m_programState->setUniformFloat("specularHardness", m_specularHardness);
        m_programState->setUniformVec2("textureScale", m_textureScale);
        m_programState->setUniformVec2("textureOffset", m_textureOffset);
        if (m_node) m_node->setGLProgramStateRecursively(m_programState);
    }
    // Runs after the new state is in place, because it also sends the uniform that depends on the
    // blending: multiplyAlpha when transparent, or the alpha test threshold.
    applyBlending();
    return true;
}

// Frame 0 of the texture model; a container without frames binds nothing.
void JXComponentAnimation3D::bindTexture()
{
    if (!m_textureModel || !m_node) return;
    if (fw::Texture2D* texture = m_textureModel->getTexture(0)) m_node->setTextureRecursively(texture);
}

void JXComponentAnimation3D::applyBlending()
{
    if (!m_node) return;
    const bool transparent = isTransparent();
    if (transparent) {
        if (m_blending == "kAlphaPremultiplied") {
            m_node->setBlendFunc(fw::BlendFunc::ALPHA_PREMULTIPLIED);
        } else if (m_blending == "kAlphaNonPremultiplied") {
            m_node->setBlendFunc(fw::BlendFunc::ALPHA_NON_PREMULTIPLIED);
        } else {
            m_node->setBlendFunc(fw::BlendFunc::ADDITIVE);  // "kAdditive" and any unknown text
        }
    } else {
        m_node->setBlendFunc(fw::BlendFunc::DISABLE);
    }
    // Each mesh carries its own transparent flag, which has to agree with the blend function set
    // on the node above.
    for (fw::Mesh* mesh : m_node->collectMeshes()) mesh->setTransparent(transparent);
    if (!m_programState) return;
    if (transparent) {
        m_programState->setUniformInt("multiplyAlpha", m_node->getBlendFunc() == fw::BlendFunc::ALPHA_PREMULTIPLIED ? 1 : 0);
    } else if (isAlphaTest()) {
        m_programState->setUniformFloat("alphaTestThreshold",
                                        attributeValue(modelAttribute<JXAttributeFloat>(getModel(), "Alpha Test Threshold")));
    }
}

void JXComponentAnimation3D::sendDiffuseColor()
{
    if (!m_programState) return;
    // Goes by the blend function now on the node, so a node drawn with DISABLE gets alpha 1 even
    // when the colour's alpha is lower.
    const bool opaque = !m_node || m_node->getBlendFunc() == fw::BlendFunc::DISABLE;
    m_programState->setUniformVec4("diffuseColor", fw::Vec4(m_color.r / 255.0f, m_color.g / 255.0f, m_color.b / 255.0f,
                                                            opaque ? 1.0f : m_color.a / 255.0f));
}

// ---- The node ----

void JXComponentAnimation3D::rebuildNode()
{
    // The old node goes first, so a null or unreadable mesh leaves the component without a node
    // instead of with the previous mesh. A pointer taken earlier from getSprite must be fetched
    // again.
    releaseNode();
    if (!m_meshModel) return;
    // m_node is null at this point, so this builds the program state but can neither bind the
    // texture nor set the blend function. The bindTexture and applyBlending calls at the end do
    // that for the new node.
    updateMaterial();
    m_node = dynamic_cast<JXSprite3D*>(JXSprite3D::createFromMesh(m_meshModel));
    if (!m_node) {
        return;  // the file is missing or damaged: as without mesh
    }
    // This reference belongs to the component and is given back in releaseNode.
    m_node->retain();
    // A uniform starting scale; placeNode replaces it on each axis with the model's scale times
    // 50.
    m_node->setScale(kComponentAnimation3DPointsPerUnit);
    m_node->setBlendFunc(fw::BlendFunc::DISABLE);
    JXEntityAssetCc* entity = getEntity();
    // Tested against each light's flag when drawing.
    m_node->setLightMask(entity && entity->getScreen() ? 1u : 2u);
    if (entity) m_node->setCameraMask(entity->getCameraMask(), true);
    // A mesh changed while the component is inactive stays hidden, and the stored global depth is
    // carried over to the new node in the same way.
    m_node->setVisible(m_active);
    m_node->setGlobalZOrder(getGlobalDepth());
    m_node->cullFaceEnabled = !attributeValue(modelAttribute<JXAttributeBool>(getModel(), "2 Sided"));
    m_node->cullFaceByCommands = false;
    // A state kept from the previous node has to be handed over here, since updateMaterial does
    // nothing when the key is unchanged.
    if (m_programState) m_node->setGLProgramStateRecursively(m_programState);
    if (!getScreen() || isEssential2D()) m_node->setForce2DQueueNoDepth();
    placeNode();
    bindTexture();
    applyBlending();
}

// Under the entity at the model's transform (scene points).
void JXComponentAnimation3D::placeNode()
{
    const std::shared_ptr<JXModel>& model = getModel();
    const fw::Vec3 position = attributeValue(modelAttribute<JXAttributeVector3D>(model, "Position"));
    if (JXEntityAssetCc* entity = getEntity()) {
        // The order among the entity's children is the z in points without its fraction: model z
        // 1.25 gives 62.5 points and order 62.
        entity->addChild(m_node, truncateTowardZero(position.z * kComponentAnimation3DPointsPerUnit));
    }
    m_node->setPosition3D(position * kComponentAnimation3DPointsPerUnit);
    m_node->setRotationQuat(quaternionFromEuler(attributeValue(modelAttribute<JXAttributeVector3D>(model, "Rotation"))));
    const fw::Vec3 scale = attributeValue(modelAttribute<JXAttributeVector3D>(model, "Scale")) * kComponentAnimation3DPointsPerUnit;
    m_node->setScaleX(scale.x);
    m_node->setScaleY(scale.y);
    m_node->setScaleZ(scale.z);
    m_node->setLocalZOrder(truncateTowardZero(m_node->getPositionZ()));
}

// ---- Operations for scripts and other components ----

void JXComponentAnimation3D::setColor(const fw::Color4F& color)
{
    m_color = color;
    // Changes the member and the material but not the model's attribute, so a later "Color" change
    // of the model replaces this value.
    if (!updateMaterial()) sendDiffuseColor();
}

void JXComponentAnimation3D::setCastShadow(bool cast)
{
    m_castShadow = cast;
    // The owning entity keeps which of its meshes the shadow map draws.
    JXSprite3D::noteShadowCastingChanged();
}

bool JXComponentAnimation3D::hasBlending() const
{
    // Asks the node and not m_blending: with "kAdditive", an opaque colour and no alpha texture
    // the node has DISABLE, and the result is false.
    return m_node && !(m_node->getBlendFunc() == fw::BlendFunc::DISABLE);
}

void JXComponentAnimation3D::setBlending(const std::string& blending)
{
    m_blending = blending;
    // Going from "kAdditive" to "kAlphaNonPremultiplied" leaves the key equal, so the blend
    // function has to be set here. Going to "kAlphaPremultiplied" while transparent changes the
    // key, and the build sets it.
    if (!updateMaterial()) applyBlending();
}

void JXComponentAnimation3D::setMesh(const std::shared_ptr<JXModelMesh>& mesh)
{
    m_meshModel = mesh;
    // Rebuilds even when the same mesh is passed again. Null removes the node, while the program
    // state stays for the next mesh.
    rebuildNode();
}

void JXComponentAnimation3D::setMeshByName(const std::string& name)
{
    for (const auto& mesh : JXModelController::getInstance()->getModels<JXModelMesh>()) {
        if (mesh->getName() == name) {
            setMesh(mesh);
            return;
        }
    }
    logUnknownName("mesh", "setMesh", name);
}

// A misspelt name in a script that runs every frame would repeat the line every frame.
void JXComponentAnimation3D::logUnknownName(const char* kind, const char* call, const std::string& name)
{
    // The kind is part of the entry, so a missing mesh and a missing texture of the same name are
    // each logged once. Entries last as long as the component.
    if (!m_unknownNamesLogged.insert(std::string(kind) + "/" + name).second) {
        return;
    }
    const std::shared_ptr<JXModel> model = getModel();
    debugLog("[Model3D] \"%s\": no %s is named \"%s\": %s(\"%s\") changes nothing",
             model ? model->getName().c_str() : "", kind, name.c_str(), call, name.c_str());
}

void JXComponentAnimation3D::setTextureModel(const std::shared_ptr<JXModelSpriteContainer>& texture)
{
    m_textureModel = texture;
    // Swapping two textures without alpha keeps the key, and binding the new frame is enough. Null
    // or a first texture changes the key, so updateMaterial builds a program to match.
    if (!updateMaterial()) bindTexture();
}

void JXComponentAnimation3D::setTexture(const std::string& name)
{
    for (const auto& texture : JXModelController::getInstance()->getModels<JXModelSpriteContainer>()) {
        if (texture->getName() == name) {
            setTextureModel(texture);
            return;
        }
    }
    logUnknownName("texture (sprite container)", "setTexture", name);
}

void JXComponentAnimation3D::setTextureScale(const fw::Vec2& scale)
{
    m_textureScale = scale;
    if (m_programState) m_programState->setUniformVec2("textureScale", scale);
}

void JXComponentAnimation3D::setTextureOffset(const fw::Vec2& offset)
{
    m_textureOffset = offset;
    if (m_programState) m_programState->setUniformVec2("textureOffset", offset);
}

bool JXComponentAnimation3D::setReceiveShadows(bool receive, bool keep)
{
    const bool previous = m_receiveShadow;
    m_receiveShadow = receive;
    // With a shadow pass active and the flag true, a call with (false, false) builds a material
    // without shadows and then stores true again. The next updateMaterial, for example from
    // setColor, sees a different key and brings the shadows back.
    const bool built = updateMaterial();
    if (!keep) m_receiveShadow = previous;
    return built;
}

// ---- Bounds ----

fw::AABB JXComponentAnimation3D::getLocalAABB() const
{
    return m_node ? m_node->getLocalAABB() : fw::AABB();
}

fw::AABB JXComponentAnimation3D::boxThrough(const fw::Mat4& transform) const
{
    // A local box 2 wide on an unrotated node scaled by 50 is 100 points wide in the parent, and
    // comes back as 2 model units.
    return modelUnitBox(getLocalAABB(), transform);
}

fw::OBB JXComponentAnimation3D::orientedBoxThrough(const fw::Mat4& transform) const
{
    if (!m_node) return fw::OBB(getLocalAABB());
    return modelUnitOrientedBox(getLocalAABB(), transform);
}

fw::AABB JXComponentAnimation3D::getTransformedAABB() const
{
    // The node test has to stand here and not in boxThrough, because the transform passed as the
    // argument is already read through the node.
    return m_node ? boxThrough(m_node->getNodeToParentTransform()) : fw::AABB();
}

fw::AABB JXComponentAnimation3D::getWorldAABB() const
{
    return m_node ? boxThrough(m_node->getNodeToWorldTransform()) : fw::AABB();
}

fw::OBB JXComponentAnimation3D::getTransformedOBB() const
{
    return m_node ? orientedBoxThrough(m_node->getNodeToParentTransform()) : fw::OBB(fw::AABB());
}

fw::OBB JXComponentAnimation3D::getWorldOBB() const
{
    return m_node ? orientedBoxThrough(m_node->getNodeToWorldTransform()) : fw::OBB(fw::AABB());
}
