#include "JXBaseModelObjectButton.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeKey.h"
#include "JXAttributeSound.h"
#include "JXAttributeSprite.h"
#include "JXAttributeStringList.h"
#include "JXModelNamedPort.h"
#include "JXModelSpriteContainer.h"

namespace {
const std::string kEmpty;
}  // namespace

JXBaseModelObjectButton::JXBaseModelObjectButton(const std::string& name)
    : JXModelObjectImage(name)
{
    // The pressed image stands right after "Image", where "Autohide" was.
    m_imageSelected = new JXAttributeSprite("Image Selected", nullptr);
    addAttribute(m_imageSelected, static_cast<std::size_t>(indexOfAttribute(getAttribute("Autohide"))));
    m_action = new JXAttributeStringList("Action", this);
    m_interval = new JXAttributeFloat("Interval", this);
    m_interval->setMin(0.0f, true);
    m_hideForInterval = new JXAttributeBool("Hide For Interval", this);
    m_backTo = new JXAttributeStringList("Back To", this);
    m_backToWorld = new JXAttributeStringList("Back To World", this);
    m_clickSound = new JXAttributeSound("Click Sound", this);
    m_releaseSound = new JXAttributeSound("Release Sound", this);
    m_blockTouch = new JXAttributeBool("Block Touch", this);
    m_blockTouch->setValue(true, true);
    m_keyboardKey = new JXAttributeKey("Keyboard Key", this);
    m_touchEmulation = new JXAttributeFloat("Touch Emulation", this);
    m_touchEmulation->setMax(1.0f, true);
    m_touchEmulation->setMin(-1.0f, true);
    // An output port keeping a single link; copies of its partner do not take the link over.
    m_linkPort = new JXAttribute(name, this);
    m_linkPort->setConnectionType(JXBaseAttribute::kConnectionOutput, true);
    m_linkPort->setSeveralLinks(false);
}

// The port is found under the source port's own name: the source's "Name" may belong to another
// attribute when the port could not take it.
JXBaseModelObjectButton::JXBaseModelObjectButton(const JXBaseModelObjectButton& source)
    : JXModelObjectImage(source)
    , m_imageSelected(getAttribute<JXAttributeSprite>("Image Selected"))
    , m_action(getAttribute<JXAttributeStringList>("Action"))
    , m_interval(getAttribute<JXAttributeFloat>("Interval"))
    , m_hideForInterval(getAttribute<JXAttributeBool>("Hide For Interval"))
    , m_backTo(getAttribute<JXAttributeStringList>("Back To"))
    , m_backToWorld(getAttribute<JXAttributeStringList>("Back To World"))
    , m_clickSound(getAttribute<JXAttributeSound>("Click Sound"))
    , m_releaseSound(getAttribute<JXAttributeSound>("Release Sound"))
    , m_blockTouch(getAttribute<JXAttributeBool>("Block Touch"))
    , m_keyboardKey(getAttribute<JXAttributeKey>("Keyboard Key"))
    , m_touchEmulation(getAttribute<JXAttributeFloat>("Touch Emulation"))
    , m_linkPort(source.m_linkPort ? getAttribute(source.m_linkPort->getName()) : nullptr)
{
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

bool JXBaseModelObjectButton::isBlockTouch() const { return m_blockTouch && m_blockTouch->getValue(); }
int JXBaseModelObjectButton::getKeyboardKey() const { return m_keyboardKey ? m_keyboardKey->getValue() : 0; }

void JXBaseModelObjectButton::insertAttributesAfter(const JXBaseAttribute* anchor,
                                                    std::initializer_list<JXBaseAttribute*> attributes)
{
    auto index = static_cast<std::size_t>(indexOfAttribute(anchor) + 1);
    for (JXBaseAttribute* attribute : attributes) {
        addAttribute(attribute, index++);
    }
}

void JXBaseModelObjectButton::unpack(const JXMessagePackMap& map)
{
    JXModelObjectImage::unpack(map);
    updateLinkPortName();
}

// Button names are the game author's: a name another attribute of the button carries would make
// the rename fail, so the port then keeps its name and the game goes on loading.
void JXBaseModelObjectButton::updateLinkPortName()
{
    renamePortAfterModel(*this, m_linkPort, "JXBaseModelObjectButton", "button", "link port");
}
