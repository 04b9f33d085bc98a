#pragma once
// How a screen makes the runtime object of each placed-object model, and the per-widget steps of
// its animation-state changes. The screen layer calls the installed factory; the default one makes
// the widgets that exist (buttons, images, texts, the loading bar, the joystick, the swipe control,
// the character selector, the event observer, entity proxies) and runs the unlocker's steps; it
// leaves every other widget out (null, no effect) until the widget's own class exists, when its
// line here makes it. Tests install a recording factory.
//
// Every create operation returns an autoreleased node or null; null puts nothing on the screen.
// Main thread only.
#include <memory>

namespace fw {
class Node;
class Ref;
}  // namespace fw

class JXModelObject;
class JXModelObjectButton;
class JXModelObjectCharacterSelector;
class JXModelObjectEntityProxy;
class JXModelObjectEventObserver;
class JXModelObjectImage;
class JXModelObjectLabel;
class JXModelObjectLoadingBar;
class JXModelObjectManipulator;
class JXModelObjectSwipeControl;
class JXModelObjectUnlocker;
class JXPObjectButton;

class JXPScreenWidgetFactory {
public:
    virtual ~JXPScreenWidgetFactory() = default;

    // The installed factory, else the default one.
    static JXPScreenWidgetFactory& get();
    // Not owned; null brings the default back.
    static void install(JXPScreenWidgetFactory* factory);

    // The image widget (speed 1.0, looping).
    virtual fw::Node* createImage(const std::shared_ptr<JXModelObjectImage>& model);
    // The on-screen joystick.
    virtual fw::Node* createJoystick(const std::shared_ptr<JXModelObjectManipulator>& model);
    virtual fw::Node* createEventObserver(const std::shared_ptr<JXModelObjectEventObserver>& model);
    virtual fw::Node* createCharacterSelector(const std::shared_ptr<JXModelObjectCharacterSelector>& model);
    virtual fw::Node* createText(const std::shared_ptr<JXModelObjectLabel>& model);
    virtual fw::Node* createLoadingBar(const std::shared_ptr<JXModelObjectLoadingBar>& model);
    virtual fw::Node* createSwipeControl(const std::shared_ptr<JXModelObjectSwipeControl>& model);
    // The asset entity node of the proxy, without an owning 3D screen, camera mask 4 throughout.
    virtual fw::Node* createEntityProxy(const std::shared_ptr<JXModelObjectEntityProxy>& model);
    // The button widget; screen is the target of the power-up and purchase handlers.
    virtual JXPObjectButton* createButton(const std::shared_ptr<JXModelObjectButton>& model, fw::Ref* screen);

    // The unlocker's two steps; the screen runs the character step first.
    virtual void unlockCharacters(const std::shared_ptr<JXModelObjectUnlocker>& model);
    virtual void unlockButtons(const std::shared_ptr<JXModelObjectUnlocker>& model);

    // Run once for every object after the screen built them all: an asset entity node runs its
    // per-frame entity hook (initialising its components) and starts its components.
    virtual void startEntity(fw::Node* node);
    // The screen's animation state reaches an image, text, character-selector or asset-entity
    // widget (buttons are the screen's own business).
    virtual void setWidgetAnimationState(const std::shared_ptr<JXModelObject>& model, fw::Node* node, int state);
    // An image widget restarts its frame animation and shows its first frame.
    virtual void restartImage(fw::Node* node);
};
