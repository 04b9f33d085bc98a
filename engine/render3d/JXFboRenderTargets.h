#pragma once
// The ring of full-screen render targets the frame-buffer effects draw through: each effect reads
// the current target and draws into the next, which becomes the current one. The ring owns its
// targets. Main thread only; next() issues GL at once (see JXFboRenderTarget).
#include "JXFboRenderTarget.h"

#include <cstddef>
#include <memory>
#include <vector>

class JXFboRenderTargets {
public:
    // Appends a target; null is ignored. The position stays where it is.
    void add(std::unique_ptr<JXFboRenderTarget> target);

    // The target at the position; null before the first next() and in an empty ring.
    JXFboRenderTarget* current() const;
    // Ends the current target, moves one on (from no current target to the first, from the last
    // back to the first), begins that target and returns it. Null in an empty ring, which begins
    // nothing.
    JXFboRenderTarget* next();

    std::size_t size() const { return m_targets.size(); }
    JXFboRenderTarget* at(std::size_t index) const { return index < m_targets.size() ? m_targets[index].get() : nullptr; }

private:
    std::vector<std::unique_ptr<JXFboRenderTarget>> m_targets;
    // m_targets.size() (one past the end) while there is no current target.
    std::size_t m_position = 0;
};
