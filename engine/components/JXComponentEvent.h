#pragma once
// World events of a 3D scene's logic graph, on true signals of the owning asset entity's
// component: "Game Over" ends the game of the entity's 3D screen once (not again while its
// game-over flag is set); "Menu Jump" follows the navigation port the current 3D screen's model
// (else the current UI screen's model) keeps for this component to the screen it links to.
// Over a current UI screen the jump waits for that screen's close animation and then pauses
// ("Pause Current World" true) or resumes (false) the 3D screen; without one the target opens
// at once and the 3D screen, when still current, takes the pause choice. Main thread only.
#include "JXComponent.h"

class JXComponentEvent : public JXComponent {
public:
    void onBoolSignal(JXComponent* sender, JXBaseAttribute* port, bool value) override;

private:
    void gameOver(JXEntityAssetCc* entity);
    void menuJump();
    JXBaseAttribute* findNavigationPort() const;
};
