#pragma once
// Makes new objects while "Enabled" is on, one every "Spawn Rate" seconds (drawn with its
// variance each time), each sent on "Object". On the 2D game field a unit holding one is a
// spawner; "Spawn Action" says how it spawns and "Spawn Asset" holds the id (decimal text) of the
// asset it makes.
#include "JXModelComponent.h"

#include <memory>
#include <string>

class JXAttribute;
class JXAttributeBool;
class JXAttributeFloat;
class JXAttributeStringList;
template <class Model> class JXAttributeRow;

class JXModelComponentSpawner : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentSpawner, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentSpawner)

public:
    static std::shared_ptr<JXModelComponentSpawner> create()
    {
        return makeModel<JXModelComponentSpawner>("Spawner");
    }
    // A new spawner named "Spawner", already in the model store.
    static std::shared_ptr<JXModelComponentSpawner> createRegistered();

    // "Spawn Rate" + its variance x (r / 32767 x 2 - 1), one fw::rand draw per call, in single
    // precision; 1 (the attribute's default) in a copy whose source lost the attribute.
    float getRandomizedSpawnRate() const;
    std::string getSpawnAction() const;
    std::string getSpawnAsset() const;
    // Not silent: clamped, and only a real change is stored and reported.
    void setSpawnRate(float rate);
    void setSpawnAction(const std::string& action);

    // Ports; null in a copy whose source lost the attribute.
    JXAttributeBool* getEnabled() const { return m_enabled; }
    JXAttribute* getObject() const { return m_object; }

protected:
    explicit JXModelComponentSpawner(const std::string& name);
    JXModelComponentSpawner(const JXModelComponentSpawner& source);

private:
    static const JXAttributeRow<JXModelComponentSpawner> kAttributes[];

    // Held in this order; created in the table's.
    JXAttribute* m_object = nullptr;
    JXAttributeBool* m_enabled = nullptr;
    JXAttributeFloat* m_spawnRate = nullptr;
    JXAttributeStringList* m_spawnAction = nullptr;
    JXAttributeStringList* m_spawnAsset = nullptr;
};
