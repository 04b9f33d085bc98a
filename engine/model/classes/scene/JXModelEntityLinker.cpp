#include "JXModelEntityLinker.h"

#include "JXAttributeEntityAsset.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXKey.h"
#include "JXMessagePackMap.h"
#include "JXModelController.h"

#include <cstdint>

namespace {

using JXModelEntityLinkerRow = JXAttributeRow<JXModelEntityLinker>;

constinit const JXKey kEntityAKey{"entityA"};
constinit const JXKey kEntityBKey{"entityB"};

// The end named by the model-level key, when the map holds it: the model of that id if its class
// is exactly an entity asset, else none; the attribute takes it with a report.
void readEnd(const JXMessagePackMap& map, const JXKey& key, JXAttributeEntityAsset* end)
{
    std::uint32_t id = 0;
    if (!map.getUInt(key, id) || !end) {
        return;
    }
    end->setValue(JXModelController::getInstance()->getModel<JXModelEntityAsset>(static_cast<std::int32_t>(id)));
}

}  // namespace

// Creation order, which is also the order the attributes are saved in.
constinit const JXModelEntityLinkerRow JXModelEntityLinker::kAttributes[] = {
    JXModelEntityLinkerRow::of<&JXModelEntityLinker::m_entityA>("Entity A"),
    JXModelEntityLinkerRow::of<&JXModelEntityLinker::m_entityB>("Entity B"),
    JXModelEntityLinkerRow::of<&JXModelEntityLinker::m_type>("Type"),
    JXModelEntityLinkerRow::of<&JXModelEntityLinker::m_hingeAxis>("Hinge Axis"),
};

JXModelEntityLinker::JXModelEntityLinker(const std::string& name)
    : JXModelEntity(name)
{
    createAttributes(*this, kAttributes);
}

JXModelEntityLinker::JXModelEntityLinker(const JXModelEntityLinker& source)
    : JXModelEntity(source)
{
    bindAttributes(*this, kAttributes);
}

// The attributes' own "value" maps are read first (by JXModel's pass), so the model-level keys win
// when both are present.
void JXModelEntityLinker::unpackConnections(const JXMessagePackMap& map)
{
    JXModelEntity::unpackConnections(map);
    readEnd(map, kEntityAKey, m_entityA);
    readEnd(map, kEntityBKey, m_entityB);
}

std::shared_ptr<JXModelEntityAsset> JXModelEntityLinker::getEntityA() const
{
    return m_entityA ? m_entityA->getValue() : nullptr;
}

std::shared_ptr<JXModelEntityAsset> JXModelEntityLinker::getEntityB() const
{
    return m_entityB ? m_entityB->getValue() : nullptr;
}

void JXModelEntityLinker::setEntityA(std::shared_ptr<JXModelEntityAsset> entity)
{
    if (m_entityA) {
        m_entityA->setValue(std::move(entity));
    }
}

void JXModelEntityLinker::setEntityB(std::shared_ptr<JXModelEntityAsset> entity)
{
    if (m_entityB) {
        m_entityB->setValue(std::move(entity));
    }
}

std::shared_ptr<JXModelEntityLinker> castToEntityLinker(const std::shared_ptr<JXModel>& model)
{
    return modelCastExact<JXModelEntityLinker>(model);
}
