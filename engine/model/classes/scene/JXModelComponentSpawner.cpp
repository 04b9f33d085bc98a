/*
 * Sets up a spawner's switch, output, rate, action and asset, and gives typed access to the last
 * three. The rate is read with its random variance applied, while the setters write the plain
 * value into the attribute.
 */
#include "JXModelComponentSpawner.h"

#include "JXAttribute.h"
#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXModelController.h"

using JXModelComponentSpawnerRow = JXAttributeRow<JXModelComponentSpawner>;

constinit const JXModelComponentSpawnerRow JXModelComponentSpawner::kAttributes[] = {
    JXModelComponentSpawnerRow::of<&JXModelComponentSpawner::m_enabled>("Enabled").input(),
    JXModelComponentSpawnerRow::of<&JXModelComponentSpawner::m_object>("Object").output(),
    JXModelComponentSpawnerRow::of<&JXModelComponentSpawner::m_spawnRate>("Spawn Rate", 1.0f).variance(),
    JXModelComponentSpawnerRow::of<&JXModelComponentSpawner::m_spawnAction>("Spawn Action"),
    JXModelComponentSpawnerRow::of<&JXModelComponentSpawner::m_spawnAsset>("Spawn Asset"),
};

JXModelComponentSpawner::JXModelComponentSpawner(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentSpawner::JXModelComponentSpawner(const JXModelComponentSpawner& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}

// create() alone does not add the model to the controller; this does both and returns the same
// shared pointer, so the caller and the controller refer to one spawner.
std::shared_ptr<JXModelComponentSpawner> JXModelComponentSpawner::createRegistered()
{
    std::shared_ptr<JXModelComponentSpawner> spawner = create();
    JXModelController::getInstance()->addModel(spawner);
    return spawner;
}

float JXModelComponentSpawner::getRandomizedSpawnRate() const
{
    // The fallback equals the default in the "Spawn Rate" row, so a copy without the attribute
    // reports the starting rate of a new model, with no random spread.
    return m_spawnRate ? m_spawnRate->getRandomizedValue() : 1.0f;
}

std::string JXModelComponentSpawner::getSpawnAction() const { return attributeValue(m_spawnAction); }
std::string JXModelComponentSpawner::getSpawnAsset() const { return attributeValue(m_spawnAsset); }

void JXModelComponentSpawner::setSpawnRate(float rate)
{
    // Without the attribute the call has no effect: after setSpawnRate(2.0f) the rate still reads
    // 1.0.
    if (m_spawnRate) {
        m_spawnRate->setValue(rate);
    }
}

// Stores the text as given, with no check here that it names a known action; like the rate, it is
// dropped when the attribute is missing.
void JXModelComponentSpawner::setSpawnAction(const std::string& action)
{
    if (m_spawnAction) {
        m_spawnAction->setValue(action);
    }
}
