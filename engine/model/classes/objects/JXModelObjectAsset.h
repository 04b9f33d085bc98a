#pragma once
// A placed asset (a character, obstacle, power-up or other asset model) on a 2D game field or a
// screen; also the base of the zone objects (flag, gatekeeper, light, logic, mirror, particles,
// path, screen jump, teleport, trail) and of the entity proxy. It is shown by its asset's display
// model and collides with its asset's outline; without an asset it shows nothing.
#include "JXModelObject.h"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

class JXAttributeAsset;
class JXModelAsset;
class JXModelSound;
template <class Model> class JXAttributeRow;

class JXModelObjectAsset : public JXModelObject {
    JX_MODEL_IDENTITY(JXModelObjectAsset, JXModelObject)
    JX_MODEL_CLONE(JXModelObjectAsset)

public:
    static std::shared_ptr<JXModelObjectAsset> create()
    {
        return makeModel<JXModelObjectAsset>("");
    }

    // The asset's own display model (for character, obstacle and power-up assets that of their
    // default or idle animation); empty without an asset.
    std::shared_ptr<JXModelSpriteContainer> getDisplayModel() const override;
    // The asset's "Collision Shape"; empty without an asset.
    std::shared_ptr<JXModelPolygon> getCollisionShape() const override;
    // The sound the object plays while idle; empty here, the power-up and the unit take their
    // asset's.
    virtual std::shared_ptr<JXModelSound> getIdleSound() const;

    // The asset model of "Asset"; empty when none.
    std::shared_ptr<JXModelAsset> getAsset() const;
    // A different model is referred to and reported with change kind 0.
    void setAsset(const std::shared_ptr<JXModelAsset>& asset);
    // False without an asset; else whether the asset's outline makes a physics shape at the
    // object's scale at time 0 of the opening state.
    bool hasValidCollisionShape() const;

protected:
    explicit JXModelObjectAsset(const std::string& name);
    JXModelObjectAsset(const JXModelObjectAsset& source);

    // For the forwarding getters of the typed asset objects: the value of the model's attribute of
    // that name and exact class; the fallback without the model (an asset of another type) or the
    // attribute.
    template <class Attribute, class Value = std::decay_t<decltype(std::declval<const Attribute&>().getValue())>>
    static Value forwardedValue(const JXModel* model, const char* name, Value fallback = Value())
    {
        const Attribute* attribute = model ? model->getAttribute<Attribute>(name) : nullptr;
        return attribute ? attribute->getValue() : fallback;
    }

private:
    static const JXAttributeRow<JXModelObjectAsset> kAttributes[];

    JXAttributeAsset* m_asset = nullptr;
};
