#pragma once
// The button (see JXBaseModelObjectButton) with its interval state: which screen builds show it.
// The state is not saved: the end of loading resets it and every build of the button counts it.
#include "JXBaseModelObjectButton.h"

#include <memory>
#include <string>

class JXModelObjectButton : public JXBaseModelObjectButton {
    JX_MODEL_IDENTITY(JXModelObjectButton, JXBaseModelObjectButton)
    JX_MODEL_CLONE(JXModelObjectButton)

public:
    static std::shared_ptr<JXModelObjectButton> create()
    {
        return makeModel<JXModelObjectButton>("Navigation Button");
    }

    // Countdown := integer part of "Interval" (toward zero, an "Interval" beyond the int range
    // saturating); the shown flag is cleared.
    void resetInterval();
    // One more screen build: countdown - 1 (never below the lowest int), the shown flag cleared.
    void countInterval();
    void markShown() { m_shown = true; }
    // Not after markShown since the last build. Otherwise with an "Interval" below 1 always;
    // else while the countdown is 0 or more, or with "Hide For Interval" while it is negative.
    bool isShownThisTime() const;
    int getIntervalCountdown() const { return m_intervalCountdown; }

    // "Touch Emulation" plus its curve under the state at the time reaches 0.5.
    bool isTouchEmulationActive(float time, int state) const;

protected:
    explicit JXModelObjectButton(const std::string& name) : JXBaseModelObjectButton(name) {}
    // The interval state starts afresh.
    JXModelObjectButton(const JXModelObjectButton& source) : JXBaseModelObjectButton(source) {}

private:
    int m_intervalCountdown = 0;
    bool m_shown = false;
};
