#pragma once
// 3D SCENE STAND-INS — what the component runtime needs of the 3D scene runtime before that
// runtime exists, with the names and operations the real classes will have: the entity node,
// the asset entity (a node that is a compound built from its entity-asset model) and the 3D
// game screen (a node that is a compound built from its scene model, with its paused flag).
// Each does only what the components rely on. The issues that build the 3D scene runtime
// replace each class here by the real one and delete it from this file.
#include "JXCompound.h"
#include "scene/Node.h"

#include <memory>

class JXModel;
class JXModelEntityAsset;
class JXModelScene;
class JXScreenScene3D;

// The node of every 3D entity.
class JXEntityCc : public fw::Node {
public:
    // The entity's model (an entity-asset model for an asset entity).
    virtual std::shared_ptr<JXModel> getModel() const { return m_model; }
    // The 3D screen the entity was made for (not owned).
    JXScreenScene3D* getScreen() const { return m_screen; }

protected:
    JXEntityCc(std::shared_ptr<JXModel> model, JXScreenScene3D* screen);

private:
    std::shared_ptr<JXModel> m_model;
    JXScreenScene3D* m_screen;
};

// An entity placing one asset: its compound holds the asset's components, then its own.
class JXEntityAssetCc : public JXEntityCc, public JXCompound {
public:
    // A new node holding one reference, as the framework's create functions give.
    static JXEntityAssetCc* create(const std::shared_ptr<JXModelEntityAsset>& model, JXScreenScene3D* screen);

    using JXEntityCc::getModel;

private:
    JXEntityAssetCc(const std::shared_ptr<JXModelEntityAsset>& model, JXScreenScene3D* screen);
};

// The 3D game screen: its compound holds the scene model's components.
class JXScreenScene3D : public fw::Node, public JXCompound {
public:
    static JXScreenScene3D* create(const std::shared_ptr<JXModelScene>& model);

    bool isPaused() const { return m_paused; }
    void setPaused(bool paused) { m_paused = paused; }

private:
    explicit JXScreenScene3D(const std::shared_ptr<JXModelScene>& model);

    bool m_paused = false;
};
