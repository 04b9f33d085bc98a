#pragma once
// Generated half of the button: an image with a pressed image, an action name, sounds, a keyboard
// shortcut, the show-every-n-times setting and the link port through which the screen-flow graph
// says where the button leads.
//
// The link port is a plain attribute named after the button (created with the constructor's
// name, renamed to the model's "Name" after every unpack). Its name can clash with another
// attribute of the button (a button named "Action"): the port then keeps its name. Code that
// follows the button's link reaches the port through getLinkPort, never by the button's name.
#include "JXModelObjectImage.h"

#include <memory>
#include <string>

class JXAttributeBool;
class JXAttributeFloat;
class JXAttributeKey;
class JXAttributeSound;
class JXAttributeSprite;
class JXAttributeStringList;
class JXModelSound;
template <class Model> class JXAttributeRow;

class JXBaseModelObjectButton : public JXModelObjectImage {
public:
    std::shared_ptr<JXModelSpriteContainer> getImageSelected() const;
    // Text of "Action" (named "Powerup Selection" on power-up and purchase buttons).
    const std::string& getAction() const;
    // "Interval": number of screen builds of the interval rule; its integer part is used.
    float getInterval() const;
    bool isHideForInterval() const;
    const std::string& getBackTo() const;
    const std::string& getBackToWorld() const;
    std::shared_ptr<JXModelSound> getClickSound() const;
    std::shared_ptr<JXModelSound> getReleaseSound() const;
    // The swallow-touches switch of the menu holding the button.
    bool isBlockTouch() const;
    // Key code that triggers the button; -1 is no key.
    int getKeyboardKey() const;
    JXBaseAttribute* getLinkPort() const { return m_linkPort; }

    // The model's keys, then the link port takes the button's "Name" (reported).
    void unpack(const JXMessagePackMap& map) override;
    // Gives the link port the button's current "Name" unless another attribute of the button has
    // that name; then the port keeps its name and one line naming the button is logged.
    void updateLinkPortName();

protected:
    explicit JXBaseModelObjectButton(const std::string& name);
    JXBaseModelObjectButton(const JXBaseModelObjectButton& source);

    JXAttributeStringList* getActionAttribute() const { return m_action; }
    JXAttributeSprite* getImageSelectedAttribute() const { return m_imageSelected; }
    JXAttributeFloat* getTouchEmulationAttribute() const { return m_touchEmulation; }
    // For kinds that rename "Action" or "Image Selected": their copies bind them again under the
    // new name.
    void bindAction(JXAttributeStringList* action) { m_action = action; }
    void bindImageSelected(JXAttributeSprite* imageSelected) { m_imageSelected = imageSelected; }

private:
    static const JXAttributeRow<JXBaseModelObjectButton> kAttributes[];

    JXAttributeSprite* m_imageSelected = nullptr;
    JXAttributeStringList* m_action = nullptr;
    JXAttributeFloat* m_interval = nullptr;
    JXAttributeBool* m_hideForInterval = nullptr;
    JXAttributeStringList* m_backTo = nullptr;
    JXAttributeStringList* m_backToWorld = nullptr;
    JXAttributeSound* m_clickSound = nullptr;
    JXAttributeSound* m_releaseSound = nullptr;
    JXAttributeBool* m_blockTouch = nullptr;
    JXAttributeKey* m_keyboardKey = nullptr;
    JXAttributeFloat* m_touchEmulation = nullptr;
    JXBaseAttribute* m_linkPort = nullptr;
};
