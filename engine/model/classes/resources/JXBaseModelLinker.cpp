/*
 * Gives access to the two objects a linker joins and to its joint settings. The table creates the
 * attributes of a new linker and binds those of a copy, and every getter checks its pointer before
 * reading it.
 */
#include "JXBaseModelLinker.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeObject.h"
#include "JXAttributeTable.h"

using JXBaseModelLinkerRow = JXAttributeRow<JXBaseModelLinker>;

constinit const JXBaseModelLinkerRow JXBaseModelLinker::kAttributes[] = {
    JXBaseModelLinkerRow::of<&JXBaseModelLinker::m_objectA>("Object A"),
    JXBaseModelLinkerRow::of<&JXBaseModelLinker::m_objectB>("Object B"),
    JXBaseModelLinkerRow::of<&JXBaseModelLinker::m_speed>("Speed"),
    JXBaseModelLinkerRow::of<&JXBaseModelLinker::m_torque>("Torque", 200.0f),
    JXBaseModelLinkerRow::of<&JXBaseModelLinker::m_buttonActivated>("Button Activated"),
};

JXBaseModelLinker::JXBaseModelLinker(const std::string& name)
    : JXModel(name)
{
    createAttributes(*this, kAttributes);
}

JXBaseModelLinker::JXBaseModelLinker(const JXBaseModelLinker& source)
    : JXModel(source)
{
    bindAttributes(*this, kAttributes);
}

// An empty result can mean either that the attribute is missing or that it holds no object, so
// callers must test both ends before using them.
std::shared_ptr<JXModelObject> JXBaseModelLinker::getObjectA() const { return m_objectA ? m_objectA->getValue() : nullptr; }
std::shared_ptr<JXModelObject> JXBaseModelLinker::getObjectB() const { return m_objectB ? m_objectB->getValue() : nullptr; }
float JXBaseModelLinker::getSpeed() const { return m_speed ? m_speed->getValue() : 0.0f; }
// A missing attribute gives 0, not the 200 that a new linker starts with.
float JXBaseModelLinker::getTorque() const { return m_torque ? m_torque->getValue() : 0.0f; }
bool JXBaseModelLinker::isButtonActivated() const { return m_buttonActivated && m_buttonActivated->getValue(); }
