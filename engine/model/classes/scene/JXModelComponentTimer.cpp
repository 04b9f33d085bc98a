/*
 * Declares the timer node's two outputs and its variable duration in one table, from which a new
 * node creates its attributes and a copy finds its own again.
 */
#include "JXModelComponentTimer.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeTable.h"

using JXModelComponentTimerRow = JXAttributeRow<JXModelComponentTimer>;

constinit const JXModelComponentTimerRow JXModelComponentTimer::kAttributes[] = {
    JXModelComponentTimerRow::of<&JXModelComponentTimer::m_timeout>("Timeout").output(),
    JXModelComponentTimerRow::of<&JXModelComponentTimer::m_timer>("Timer").variance(),
    JXModelComponentTimerRow::of<&JXModelComponentTimer::m_time>("Time").output(),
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

// Draws anew on each call, so a caller that needs one duration for a whole run must keep the
// result.
float JXModelComponentTimer::getRandomizedTimer() const { return m_timer ? m_timer->getRandomizedValue() : 0.0f; }
