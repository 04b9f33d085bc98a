#include "JXModelComponentTimer.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeTable.h"

using Row = JXAttributeRow<JXModelComponentTimer>;

constinit const Row JXModelComponentTimer::kAttributes[] = {
    Row::of<&JXModelComponentTimer::m_timeout>("Timeout").output(),
    Row::of<&JXModelComponentTimer::m_timer>("Timer").variance(),
    Row::of<&JXModelComponentTimer::m_time>("Time").output(),
};

JXModelComponentTimer::JXModelComponentTimer(const std::string& name)
    : JXModelComponent(name)
{
    createAttributes(*this, kAttributes);
}

JXModelComponentTimer::JXModelComponentTimer(const JXModelComponentTimer& source)
    : JXModelComponent(source)
{
    bindAttributes(*this, kAttributes);
}

float JXModelComponentTimer::getRandomizedTimer() const { return m_timer ? m_timer->getRandomizedValue() : 0.0f; }
