/*
 * Keeps a joint's two ends and a built flag, unlinking the ends whenever they are replaced or
 * dropped.
 */
#include "JXPhysicsStandIns.h"

#include "JXMinimalModelClasses.h"

JXEntityLinkerCc::JXEntityLinkerCc(const std::shared_ptr<JXModelEntityLinker>& model, JXScreenScene3D* screen)
    : JXEntityCc(model, screen)
{
}

JXEntityLinkerCc::~JXEntityLinkerCc() { forgetEnds(); }

void JXEntityLinkerCc::forgetEnds()
{
    if (m_entityA) m_entityA->removeLinkedEntity(m_entityB);
    if (m_entityB) m_entityB->removeLinkedEntity(m_entityA);
}

void JXEntityLinkerCc::setEntities(JXEntityCc* a, JXEntityCc* b)
{
    // Must run before the assignments, since it reads the old ends.
    forgetEnds();
    m_entityA = a;
    m_entityB = b;
}

// With either end missing the flag becomes false.
void JXEntityLinkerCc::onAddedToScene() { m_jointBuilt = m_entityA && m_entityB; }

void JXEntityLinkerCc::detach()
{
    forgetEnds();
    m_jointBuilt = false;
    m_entityA = nullptr;
    m_entityB = nullptr;
}
