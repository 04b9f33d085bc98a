#include "JXModelObjectParticles.h"

#include "JXModelObjectParticlesEmitter.h"
#include "JXModelPolygon.h"
#include "JXZonePolygon.h"

#include <algorithm>

namespace {
constexpr float kParticlesZoneSide = 10.0f;
}  // namespace

JXModelObjectParticles::JXModelObjectParticles(const std::string& name)
    : JXBaseModelObjectParticles(name)
    , m_zone(makeZonePolygon(kParticlesZoneSide))
{
}

JXModelObjectParticles::JXModelObjectParticles(const JXModelObjectParticles& source)
    : JXBaseModelObjectParticles(source)
    , m_zone(makeZonePolygon(kParticlesZoneSide))
{
}

fw::Size JXModelObjectParticles::getContentSize(float time) const
{
    (void)time;
    return zoneContentSize();
}

void JXModelObjectParticles::childAdded(const std::shared_ptr<JXModel>& child)
{
    JXBaseModelObjectParticles::childAdded(child);
    if (auto emitter = modelCastExact<JXModelObjectParticlesEmitter>(child)) {
        m_emitterList.push_back(std::move(emitter));
    }
}

void JXModelObjectParticles::childRemoved(const std::shared_ptr<JXModel>& child)
{
    JXBaseModelObjectParticles::childRemoved(child);
    auto it = std::find(m_emitterList.begin(), m_emitterList.end(), child);
    if (it != m_emitterList.end()) {
        m_emitterList.erase(it);
    }
}

void JXModelObjectParticles::childrenCleared(int value)
{
    JXBaseModelObjectParticles::childrenCleared(value);
    m_emitterList.clear();
}
