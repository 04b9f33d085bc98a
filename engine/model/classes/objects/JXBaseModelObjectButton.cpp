/*
 * Adds the button's own attributes to an image and keeps a link port whose name follows the
 * model's name. The constructor creates the attributes and then the port, a copy finds both again
 * among its copied attributes, and unpack renames the port once the loaded name is in place. The
 * getters read through the bound pointers and fall back to an empty, zero or false value when one
 * is null.
 */
#include "JXBaseModelObjectButton.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeKey.h"
#include "JXAttributeSound.h"
#include "JXAttributeSprite.h"
#include "JXAttributeStringList.h"
#include "JXAttributeTable.h"
#include "JXModelNamedPort.h"
#include "JXModelSpriteContainer.h"

#include <limits>

namespace {
// The text getters return references, so their fallback must outlive the call; a reference to a
// temporary string would dangle.
const std::string kEmpty;
}  // namespace

using JXBaseModelObjectButtonRow = JXAttributeRow<JXBaseModelObjectButton>;

// The pressed image stands right after "Image", where "Autohide" was.
constinit const JXBaseModelObjectButtonRow JXBaseModelObjectButton::kAttributes[] = {
    JXBaseModelObjectButtonRow::of<&JXBaseModelObjectButton::m_imageSelected>("Image Selected").before("Autohide"),
    JXBaseModelObjectButtonRow::of<&JXBaseModelObjectButton::m_action>("Action"),
    JXBaseModelObjectButtonRow::of<&JXBaseModelObjectButton::m_interval>("Interval", 0.0f, 0.0f, std::numeric_limits<float>::max()),
    JXBaseModelObjectButtonRow::of<&JXBaseModelObjectButton::m_hideForInterval>("Hide For Interval"),
    JXBaseModelObjectButtonRow::of<&JXBaseModelObjectButton::m_backTo>("Back To"),
    JXBaseModelObjectButtonRow::of<&JXBaseModelObjectButton::m_backToWorld>("Back To World"),
    JXBaseModelObjectButtonRow::of<&JXBaseModelObjectButton::m_clickSound>("Click Sound"),
    JXBaseModelObjectButtonRow::of<&JXBaseModelObjectButton::m_releaseSound>("Release Sound"),
    JXBaseModelObjectButtonRow::of<&JXBaseModelObjectButton::m_blockTouch>("Block Touch", true),
    JXBaseModelObjectButtonRow::of<&JXBaseModelObjectButton::m_keyboardKey>("Keyboard Key"),
    JXBaseModelObjectButtonRow::of<&JXBaseModelObjectButton::m_touchEmulation>("Touch Emulation", 0.0f, -1.0f, 1.0f),
};

// The port is not a row of the table because its name is only known at run time; it is made
// separately from the constructor's name.
JXBaseModelObjectButton::JXBaseModelObjectButton(const std::string& name)
    : JXModelObjectImage(name)
{
    createAttributes(*this, kAttributes);
    m_linkPort = makePortNamedAfterModel(*this, name);
}

// The port is found under the source port's own name: the source's "Name" may belong to another
// attribute when the port could not take it.
JXBaseModelObjectButton::JXBaseModelObjectButton(const JXBaseModelObjectButton& source)
    : JXModelObjectImage(source)
    , m_linkPort(findCopiedPort(*this, source.m_linkPort))
{
    // Binds under the names in the table. A kind that has renamed one of these attributes must
    // bind it again in its own copy constructor, through bindAction or bindImageSelected.
    bindAttributes(*this, kAttributes);
}

std::shared_ptr<JXModelSpriteContainer> JXBaseModelObjectButton::getImageSelected() const
{
    return m_imageSelected ? m_imageSelected->getValue() : nullptr;
}

const std::string& JXBaseModelObjectButton::getAction() const { return m_action ? m_action->getValue() : kEmpty; }
float JXBaseModelObjectButton::getInterval() const { return m_interval ? m_interval->getValue() : 0.0f; }
bool JXBaseModelObjectButton::isHideForInterval() const { return m_hideForInterval && m_hideForInterval->getValue(); }
const std::string& JXBaseModelObjectButton::getBackTo() const { return m_backTo ? m_backTo->getValue() : kEmpty; }
const std::string& JXBaseModelObjectButton::getBackToWorld() const
{
    return m_backToWorld ? m_backToWorld->getValue() : kEmpty;
}

std::shared_ptr<JXModelSound> JXBaseModelObjectButton::getClickSound() const
{
    return m_clickSound ? m_clickSound->getValue() : nullptr;
}

std::shared_ptr<JXModelSound> JXBaseModelObjectButton::getReleaseSound() const
{
    return m_releaseSound ? m_releaseSound->getValue() : nullptr;
}

// A missing attribute answers false, although the table row for "Block Touch" carries true.
bool JXBaseModelObjectButton::isBlockTouch() const { return m_blockTouch && m_blockTouch->getValue(); }
int JXBaseModelObjectButton::getKeyboardKey() const { return m_keyboardKey ? m_keyboardKey->getValue() : 0; }

void JXBaseModelObjectButton::unpack(const JXMessagePackMap& map)
{
    // The base call must come first: it reads the saved "Name", and renaming before it would give
    // the port the name from before loading.
    JXModelObjectImage::unpack(map);
    updateLinkPortName();
}

// Button names are the game author's: a name another attribute of the button carries would make
// the rename fail, so the port then keeps its name and the game goes on loading.
void JXBaseModelObjectButton::updateLinkPortName()
{
    renamePortAfterModel(*this, m_linkPort, "JXBaseModelObjectButton", "button", "link port");
}
