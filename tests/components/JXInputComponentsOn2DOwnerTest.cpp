// The input components the factory makes for a 2D asset object: the object owns them without a
// compound, so they hear their input and send nothing.
#include "components/fixtures/JXInputComponentScreen.h"

#include "JXAttributeKey.h"
#include "JXAttributeStringList.h"
#include "JXComponentJoystick.h"
#include "JXComponentKeyButton.h"
#include "JXComponentKeyMove.h"
#include "JXComponentMouseButton.h"
#include "JXComponentMouseMove.h"
#include "JXComponentMouseScroll.h"
#include "JXComponentTouch.h"
#include "JXComponentUIButton.h"
#include "JXModelComponentJoystick.h"
#include "JXModelComponentKeyButton.h"
#include "JXModelComponentKeyMove.h"
#include "JXModelComponentMouseButton.h"
#include "JXModelComponentMouseMove.h"
#include "JXModelComponentMouseScroll.h"
#include "JXModelComponentTouch.h"
#include "JXModelComponentUIButton.h"
#include "JXModelObjectAsset.h"
#include "JXModelObjectButtonControl.h"
#include "JXObjectModelHolder.h"
#include "JXPInputController.h"
#include "JXPObjectAsset.h"

namespace {

using namespace componenttest;
using physicstest::set;

// Adds nothing to the input screen fixture and serves as the suite's name. Its test builds a 2D
// object with input components, feeds it keys, touches, mouse events and control actions, and then
// sends more of them after the object is gone.
class InputOn2DOwner : public InputComponentScreen {};

TEST_F(InputOn2DOwner, EveryKindHearsItsInputAndSendsNothing)
{
    auto owned = JXModelAsset::create();
    auto keyButton = JXModelComponentKeyButton::create();
    set<JXAttributeKey>(keyButton, "Button", 0x41);
    // With both key schemes switched on, the letter A and the Up arrow below each add their own
    // step to one vector.
    auto keyMove = JXModelComponentKeyMove::create();
    set<JXAttributeStringList>(keyMove, "Key Type", "kAll");
    auto screenButton = JXModelComponentUIButton::create();
    set<JXAttributeStringList>(screenButton, "UI Buttons", "kScreen");
    auto controlButton = JXModelComponentUIButton::create();
    set<JXAttributeStringList>(controlButton, "UI Buttons", "Game-Jump");
    owned->addChild(keyButton);
    owned->addChild(keyMove);
    owned->addChild(screenButton);
    owned->addChild(controlButton);
    owned->addChild(JXModelComponentTouch::create());
    owned->addChild(JXModelComponentJoystick::create());
    owned->addChild(JXModelComponentMouseButton::create());
    owned->addChild(JXModelComponentMouseMove::create());
    owned->addChild(JXModelComponentMouseScroll::create());
    auto placed = JXModelObjectAsset::create();
    placed->setAsset(owned);

    auto* object = new JXPObjectAsset(placed);
    // Two key components, two screen buttons and the five added without settings make nine, so the
    // factory has made a runtime component for each child of the asset.
    ASSERT_EQ(object->getComponents().size(), 9u);
    JXComponentKeyMove* move = nullptr;
    JXComponentTouch* touch = nullptr;
    for (JXComponent* component : object->getComponents()) {
        // The compound is what a component would send its signals through. Here it is null, yet
        // the node is set, so the components can listen but have nowhere to send.
        EXPECT_EQ(component->getCompound(), nullptr);
        EXPECT_EQ(component->getNode(), object);
        if (auto* found = dynamic_cast<JXComponentKeyMove*>(component)) move = found;
        if (auto* found = dynamic_cast<JXComponentTouch*>(component)) touch = found;
    }
    ASSERT_NE(move, nullptr);
    ASSERT_NE(touch, nullptr);

    key(GLFW_KEY_A, GLFW_PRESS);
    key(GLFW_KEY_UP, GLFW_PRESS);
    // A adds -1 to X and Up adds -1 to Y. The vector is read from the component itself, as no
    // signal can report it.
    EXPECT_EQ(move->getMoveVector(), fw::Vec2(-1, -1));
    key(GLFW_KEY_A, GLFW_RELEASE);
    key(GLFW_KEY_UP, GLFW_RELEASE);
    touchDown(10, 10);
    EXPECT_TRUE(touch->isTouching());
    // The mouse calls have no result to compare. They must simply get through handlers that find
    // no compound.
    view->handleMouseMove(20, 30);
    view->handleMouseButton(GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS);
    view->handleMouseButton(GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE);
    view->handleMouseScroll(1.0, 1.0);
    touchUp();
    EXPECT_FALSE(touch->isTouching());
    // The node carries the control's model in its user object, so the input controller can get
    // from the pressed node to the control named "Jump".
    fw::Node* jump = fw::Node::create();
    auto control = JXModelObjectButtonControl::create();
    control->setName("Jump");
    jump->setUserObject(JXObjectModelHolder::create(control));
    JXPInputController::getInstance()->pressAction(11, jump);
    JXPInputController::getInstance()->releaseAction(12, jump);

    // The object was made with new, so the test holds its first reference and gives it up here.
    // The pointers move and touch must not be used after this line.
    object->release();
    // Gone with the object: no listener or callback is left to reach it.
    key(GLFW_KEY_A, GLFW_PRESS);
    key(GLFW_KEY_A, GLFW_RELEASE);
    touchDown(10, 10);
    touchUp();
    JXPInputController::getInstance()->pressAction(11, jump);
}

}  // namespace
