#pragma once
// A layer of menu items that tracks one touch at a time through a scene-graph touch listener
// (so the menu drawn on top sees a touch first, before any fixed priority above 0).
//
// Began is claimed only when the menu is enabled and visible, all its ancestors are visible, and
// the touch hits an enabled, visible item (last added first), which is selected. Moves select the
// item under the touch (unselecting the old one; none outside the items). The end unselects, then
// activates, the selected item. A cancel, or the menu leaving the running scene, unselects. While
// tracking, other touches are refused.
//
// Hit test: for each running, visible camera whose flag shares a bit with the menu's camera mask
// (the camera drawn last first), the touch location is un-projected through that camera and
// tested against the item's rectangle (0, 0, content size) in the item's own space. An offset UI
// camera therefore hits what it draws; the camera that began the touch also tests its moves.
#include "scene/Layer.h"

namespace fw {

class Camera;
class MenuItem;

class Menu : public Layer {
public:
    enum class State { WAITING, TRACKING_TOUCH };

    // An empty menu (content size = window size, anchor ignored, position (0, 0)) whose touch
    // listener swallows the touches it claims when swallowTouches is true.
    static Menu* create(bool swallowTouches);
    bool initWithSwallowTouches(bool swallowTouches);
    ~Menu() override;

    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    State getState() const { return _state; }
    MenuItem* getSelectedItem() const { return _selectedItem; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void onExit() override;

protected:
    Menu() = default;

private:
    // The enabled, visible item under the touch as seen through the camera, last added first.
    MenuItem* itemForTouch(const Touch* touch, const Camera* camera) const;
    // Back to WAITING: unselects the selected item, then activates it when asked.
    void finishTracking(bool activateItem);

    bool _enabled = true;
    State _state = State::WAITING;
    MenuItem* _selectedItem = nullptr;  // retained while tracking
    Camera* _trackingCamera = nullptr;  // retained while tracking
};

}  // namespace fw
