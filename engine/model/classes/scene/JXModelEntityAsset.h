#pragma once
// One instance of an asset (with its mesh, components and child entities) placed in a 3D scene:
// the entity's transform, a reference to the asset ("Asset") and the attributes this one instance
// overrides. Each override is an ordinary attribute of this model that the data makes again by
// class name on load (the "overrides" records, AttributeDescriptor::Override); the override list
// only marks which attributes they are, in order. At run time each component of the instance
// enters the override attributes by pointer into its table of attributes by name, in place of its
// own model's attributes of the same names.
#include "JXModelAsset.h"
#include "JXModelEntity.h"

#include <memory>
#include <string>
#include <vector>

class JXAttributeAsset;
template <class Model> class JXAttributeRow;

class JXModelEntityAsset : public JXModelEntity {
    JX_MODEL_IDENTITY(JXModelEntityAsset, JXModelEntity)
    JX_MODEL_CLONE(JXModelEntityAsset)

public:
    // No asset: the entity refers to nothing until setAsset.
    static std::shared_ptr<JXModelEntityAsset> create()
    {
        return makeModel<JXModelEntityAsset>("", nullptr);
    }

    // "overrides" besides the entity's keys.
    void collectKeys() const override;
    // "overrides": one twelve-key record per override in list order (an empty array when there is
    // none). Throws std::logic_error "Zone not set" without a zone.
    void pack(JXMessagePackMap& map) const override;
    // Every record of "overrides" is read, then each makes its attribute and joins the list (a
    // name the model has or a class that cannot be made is skipped); the value pass follows, so
    // the overrides read their values from the same map. A malformed value throws
    // msgpack::type_error.
    void unpack(const JXMessagePackMap& map) override;

    // The asset model that "Asset" refers to; empty when none.
    std::shared_ptr<JXModelAsset> getAsset() const;
    // Moves "Asset" to the asset, reporting only a real change. Whether or not it changed, every
    // override is removed from the model and destroyed, and the list is emptied.
    //
    // A running instance's components hold the overrides by pointer in their attribute tables:
    // those entries must be dropped before this runs on a live instance.
    void setAsset(const std::shared_ptr<JXModelAsset>& asset);
    // The override attributes, owned by this model, in list order.
    const std::vector<JXBaseAttribute*>& getOverrides() const { return m_overrides; }

protected:
    JXModelEntityAsset(const std::string& name, const std::shared_ptr<JXModelAsset>& asset);
    // The copied attributes include the overrides; the list takes, in the copy's attribute order,
    // every attribute whose name the source lists as an override.
    JXModelEntityAsset(const JXModelEntityAsset& source);

private:
    static const JXAttributeRow<JXModelEntityAsset> kAttributes[];

    JXAttributeAsset* m_asset = nullptr;
    // Not owned: attributes of this model's own list.
    std::vector<JXBaseAttribute*> m_overrides;
};
