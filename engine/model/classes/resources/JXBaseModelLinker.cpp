#include "JXBaseModelLinker.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeObject.h"

JXBaseModelLinker::JXBaseModelLinker(const std::string& name)
    : JXModel(name)
{
    m_objectA = new JXAttributeObject("Object A", this);
    m_objectB = new JXAttributeObject("Object B", this);
    m_speed = new JXAttributeFloat("Speed", this);
    m_torque = new JXAttributeFloat("Torque", this);
    m_torque->setValue(200.0f, true);
    m_buttonActivated = new JXAttributeBool("Button Activated", this);
}

JXBaseModelLinker::JXBaseModelLinker(const JXBaseModelLinker& source)
    : JXModel(source)
    , m_objectA(getAttribute<JXAttributeObject>("Object A"))
    , m_objectB(getAttribute<JXAttributeObject>("Object B"))
    , m_speed(getAttribute<JXAttributeFloat>("Speed"))
    , m_torque(getAttribute<JXAttributeFloat>("Torque"))
    , m_buttonActivated(getAttribute<JXAttributeBool>("Button Activated"))
{
}

std::shared_ptr<JXModelObject> JXBaseModelLinker::getObjectA() const { return m_objectA ? m_objectA->getValue() : nullptr; }
std::shared_ptr<JXModelObject> JXBaseModelLinker::getObjectB() const { return m_objectB ? m_objectB->getValue() : nullptr; }
float JXBaseModelLinker::getSpeed() const { return m_speed ? m_speed->getValue() : 0.0f; }
float JXBaseModelLinker::getTorque() const { return m_torque ? m_torque->getValue() : 0.0f; }
bool JXBaseModelLinker::isButtonActivated() const { return m_buttonActivated && m_buttonActivated->getValue(); }
