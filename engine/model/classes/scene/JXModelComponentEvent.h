#pragma once
// World-event node of a 3D scene's logic graph: a true signal on "Game Over" ends the game, one
// on "Menu Jump" opens the UI screen the scene's navigation assigns to this component (the link
// saved under "jx-nav_" + the component's name), pausing the world when "Pause Current World".
#include "JXModelComponent.h"

#include <memory>
#include <string>

class JXAttributeBool;
template <class Model> class JXAttributeRow;

class JXModelComponentEvent : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentEvent, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentEvent)

public:
    static std::shared_ptr<JXModelComponentEvent> create()
    {
        return makeModel<JXModelComponentEvent>("Event");
    }

    // Adds the navigation key "jx-nav_" + name while "Menu Jump" is linked.
    void collectKeys() const override;
    // Older data saved the pause flag under "Puase Current World"; its value wins when present.
    void unpack(const JXMessagePackMap& map) override;

protected:
    explicit JXModelComponentEvent(const std::string& name);
    JXModelComponentEvent(const JXModelComponentEvent& source);

private:
    static const JXAttributeRow<JXModelComponentEvent> kAttributes[];

    JXAttributeBool* m_gameOver = nullptr;
    JXAttributeBool* m_menuJump = nullptr;
    JXAttributeBool* m_pauseCurrentWorld = nullptr;
};
