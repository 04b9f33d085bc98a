#pragma once
// The particles object (see JXBaseModelObjectParticles): keeps its emitter children at hand in the
// order they were added, shows its asset, and has a 10 x 10 zone of its own (made by each
// constructor, never saved) and a content size of 60 x 60.
#include "JXBaseModelObjectParticles.h"

#include <memory>
#include <string>
#include <vector>

class JXModelObjectParticlesEmitter;

class JXModelObjectParticles : public JXBaseModelObjectParticles {
    JX_MODEL_IDENTITY(JXModelObjectParticles, JXBaseModelObjectParticles)
    JX_MODEL_CLONE(JXModelObjectParticles)

public:
    static std::shared_ptr<JXModelObjectParticles> create()
    {
        return makeModel<JXModelObjectParticles>("Particle");
    }

    std::shared_ptr<JXModelPolygon> getCollisionShape() const override { return m_zone; }
    fw::Size getContentSize(float time) const override;

    // After the compound's own handling: a child of exactly the emitter class joins the list;
    // removing it takes its first entry out; clearing the children empties the list.
    void childAdded(const std::shared_ptr<JXModel>& child) override;
    void childRemoved(const std::shared_ptr<JXModel>& child) override;
    void childrenCleared(int value) override;

    // Not saved: it follows the children.
    const std::vector<std::shared_ptr<JXModelObjectParticlesEmitter>>& getEmitters() const { return m_emitterList; }

protected:
    explicit JXModelObjectParticles(const std::string& name);
    // The list starts empty and fills again as the children are copied in.
    JXModelObjectParticles(const JXModelObjectParticles& source);

private:
    std::vector<std::shared_ptr<JXModelObjectParticlesEmitter>> m_emitterList;
    std::shared_ptr<JXModelPolygon> m_zone;
};
