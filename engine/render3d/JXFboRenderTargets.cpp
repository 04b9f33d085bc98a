/*
 * Keeps one target of the ring begun at a time: next ends the current one first, so the frame
 * buffer a target remembers is the one outside the ring.
 */
#include "JXFboRenderTargets.h"

void JXFboRenderTargets::add(std::unique_ptr<JXFboRenderTarget> target)
{
    if (!target) {
        return;
    }
    const bool hadCurrent = current() != nullptr;
    m_targets.push_back(std::move(target));
    if (!hadCurrent) {
        // Keeps the position one past the end. Adding a second target before the first next moves
        // it from 1 to 2; left at 1, it would make the new target current.
        m_position = m_targets.size();
    }
}

JXFboRenderTarget* JXFboRenderTargets::current() const
{
    return m_position < m_targets.size() ? m_targets[m_position].get() : nullptr;
}

JXFboRenderTarget* JXFboRenderTargets::next()
{
    if (m_targets.empty()) {
        return nullptr;
    }
    if (m_position >= m_targets.size()) {
        m_position = 0;
    } else {
        m_targets[m_position]->end();
        m_position = (m_position + 1) % m_targets.size();
    }
    JXFboRenderTarget* target = m_targets[m_position].get();
    target->begin();
    return target;
}
