// The script classes "AnimationComponent" and "Animation" on the player's script context against
// a headless 3D screen: the component's stored transform, colour, depth and display flags, its
// animation swaps and the messages before and after it is gone; animations that scripts
// construct on billboards under entities, their node functions, the argument orders, and
// objects built from wrong arguments or kept past their entities.
#include "script/fixtures/ScriptPhysicsSupport.h"

#include "JXAttributeAnimation.h"
#include "JXAttributeSprite.h"
#include "JXAttributeStringList.h"
#include "JXComponentAnimation.h"
#include "JXModelAnimation.h"
#include "JXModelComponentAnimation.h"
#include "JXModelObjectImage.h"
#include "JXPAnimationObject.h"
#include "JXScriptAnimationModel.h"
#include "JXEntityCameraCc.h"
#include "3d/BillBoard.h"
#include "app/Director.h"
#include "renderer/Renderer.h"
#include "scene/Camera.h"
#include "ui/fixtures/ScreenTestSupport.h"

#include <memory>
#include <string>

namespace {

using physicstest::set;

class AnimationScriptTest : public ScriptPhysicsTest {
protected:
    // A looping animation with one image.
    static std::shared_ptr<JXModelAnimation> frames()
    {
        auto model = JXModelAnimation::create();
        model->setDuration(0.5f);
        model->setLoop(true);
        model->addChild(JXModelObjectImage::create());
        return model;
    }
    // An entity of a new asset with one 2D-animation component showing animation on a view-point
    // billboard (none: a component without node); its object in the global of that name.
    JXComponentAnimation* componentAt(const std::shared_ptr<JXModelAnimation>& animation, const char* global,
                                      JXEntityAssetCc** entityOut = nullptr)
    {
        auto model = JXModelComponentAnimation::create();
        if (animation) model->getAttribute<JXAttributeAnimation>("Animation")->setValue(animation);
        set<JXAttributeBool>(model, "3D Mode", true);
        set<JXAttributeStringList>(model, "Billboard Mode", std::string("kPoint"));
        auto asset = JXModelAsset::create();
        asset->addChild(model);
        JXEntityAssetCc* entity = entityOf(asset, fw::Vec3());
        auto* component = dynamic_cast<JXComponentAnimation*>(entity->getComponentByModel(model.get()));
        withGlobal(global, component ? component->getJsObject() : nullptr);
        if (entityOut) *entityOut = entity;
        return component;
    }
    // The red channel of the pixel drawn where the point (scene points) shows, after a frame.
    int redAfterFrame(const fw::Vec3& point) const
    {
        fw::Director::getInstance()->mainLoop(1.0f / 60.0f);
        const fw::Vec2 at = screen->getMainCamera()->getCamera()->projectGL(point);
        return fwtest::pixelAt(fw::Director::getInstance()->getOpenGLView(), static_cast<int>(at.x),
                               static_cast<int>(at.y))
            .r;
    }
    // The billboards among the node's children.
    static std::vector<fw::BillBoard*> billboardsOf(fw::Node* node)
    {
        std::vector<fw::BillBoard*> boards;
        for (fw::Node* child : node->getChildren()) {
            if (auto* board = dynamic_cast<fw::BillBoard*>(child)) boards.push_back(board);
        }
        return boards;
    }

    fwtest::TempDir pictures;
};

}  // namespace

// The transform, colour and depth the component stores, read back as stored and applied to the
// node (positions x 50); scales take x and y only, from numbers or an object.
TEST_F(AnimationScriptTest, TheComponentStoresAndAppliesItsTransformColourAndDepth)
{
    JXComponentAnimation* component = componentAt(frames(), "anim");
    ASSERT_NE(component, nullptr);
    JXPAnimationObject* node = component->getAnimationObject();
    ASSERT_NE(node, nullptr);

    expectOutcomes({
        {"anim.setScale(2, 3, 4)", "undefined"},
        {"anim.scale()", "{\"x\":2,\"y\":3,\"z\":1}"},
    });
    EXPECT_FLOAT_EQ(node->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 3.0f);
    EXPECT_FLOAT_EQ(node->getScaleZ(), 1.0f);
    expectOutcomes({
        {"anim.setScale({x: 5, y: 6, z: 9})", "undefined"},
        {"anim.scale()", "{\"x\":5,\"y\":6,\"z\":1}"},
        {"anim.setScale(0.5, 0.25)", "undefined"},
        {"anim.scale()", "{\"x\":0.5,\"y\":0.25,\"z\":1}"},
        {"anim.setPosition(1, 0, 0)", "undefined"},
        {"anim.position()", "{\"x\":1,\"y\":0,\"z\":0}"},
    });
    EXPECT_EQ(node->getPosition3D(), fw::Vec3(50.0f, 0.0f, 0.0f));
    expectOutcomes({
        {"anim.setPosition({x: 1, y: 2, z: 3})", "undefined"},
        {"anim.position()", "{\"x\":1,\"y\":2,\"z\":3}"},
        {"anim.setRotation(0, 90, 0)", "undefined"},
        {"anim.rotation()", "{\"x\":0,\"y\":90,\"z\":0}"},
        {"anim.setDepth(2.9)", "undefined"},
        {"anim.depth()", "2"},
        {"anim.setColor(10.9, 20, 30.5)", "undefined"},
        {"anim.color()", "{\"r\":10,\"g\":20,\"b\":30,\"a\":255}"},
        {"anim.setColor(1, 2, 3, 4)", "undefined"},
        {"anim.color()", "{\"r\":1,\"g\":2,\"b\":3,\"a\":4}"},
        {"anim.name()", "\"Animation\""},
    });
    EXPECT_EQ(node->getPosition3D(), fw::Vec3(50.0f, 100.0f, 150.0f));
    EXPECT_FLOAT_EQ(node->getRotation3D().y, 90.0f);
    EXPECT_EQ(node->getLocalZOrder(), 2);
    EXPECT_EQ(component->getColor(), fw::Color4F(1, 2, 3, 4));

    // A half turn about z goes to the node itself.
    ASSERT_TRUE(context().evaluate("anim.setRotationQuat({x: 0, y: 0, z: 1, w: 0}); var q = anim.rotationQuat();"));
    EXPECT_NEAR(std::abs(number("q.z")), 1.0, 1e-5);
    EXPECT_NEAR(node->getRotationQuat().z * node->getRotationQuat().z, 1.0, 1e-5);
}

// Count and kind errors come first and change nothing; a quaternion that cannot be read is
// reported after the component was found.
TEST_F(AnimationScriptTest, TheComponentRefusesWrongArguments)
{
    JXComponentAnimation* component = componentAt(frames(), "anim");
    ASSERT_NE(component, nullptr);
    expectOutcomes({
        {"anim.setScale(1, 2, 3, 4)", "throws: expecting 1, 2, or 3 arguments - Vec2/Vec3, x,y, or x,y,z"},
        {"anim.setScale()", "throws: expecting 1, 2, or 3 arguments - Vec2/Vec3, x,y, or x,y,z"},
        {"anim.setScale(5)", "throws: expecting Vec2/Vec3 argument"},
        {"anim.setScale(1, 'a')", "throws: expecting 2 number arguments"},
        {"anim.setScale(1, 2, 'a')", "throws: expecting 3 number arguments"},
        {"anim.setPosition(1, 2)", "throws: expecting 1 or 3 arguments - Vec3 or x,y,z"},
        {"anim.setPosition(5)", "throws: expecting 1 Vec3 argument"},
        {"anim.setRotation(1, 2, 'a')", "throws: expecting 3 number arguments"},
        {"anim.setRotationQuat()", "throws: expecting 1 argument - Quaternion"},
        {"anim.setRotationQuat(1)", "throws: expecting Quaternion argument"},
        {"anim.setRotationQuat({x: NaN})", "throws: parsing arguments error"},
        {"anim.setAnimation()", "throws: expecting 1 arguments - animation"},
        {"anim.setAnimation({})", "throws: expecting Animation argument"},
        {"anim.setAnimation(anim)", "throws: expecting Animation argument"},
        {"anim.setVisible(1)", "throws: expecting boolean argument"},
        {"anim.set3DMode()", "throws: expecting 1 arguments - bool"},
        {"anim.setBillboardMode('on')", "throws: expecting boolean argument"},
        {"anim.setColor(1, 2)", "throws: expecting 3 or 4 arguments, RGB[A]"},
        {"anim.setColor(1, 2, 'x')", "throws: expecting number arguments"},
        {"anim.setColor(1, 2, 3, 'x')", "throws: expecting number arguments"},
        {"anim.setColor(1, 2, 3, 4, 5)", "throws: expecting 3 or 4 arguments, RGB[A]"},
        {"anim.setDepth()", "throws: expecting 1 - depth"},
        {"anim.setDepth('a')", "throws: expecting number argument"},
        {"anim.position(1)", "throws: expecting 0 arguments"},
        {"anim.worldOBB(1)", "throws: expecting 0 arguments"},
    });
    EXPECT_EQ(component->getScale(), fw::Vec2(1.0f, 1.0f));
    EXPECT_EQ(component->getPosition(), fw::Vec3());
    EXPECT_EQ(component->getDepthOrder(), 0);
}

// The billboard flag counts only in 3D mode; a swapped animation keeps the old node's
// visibility; the boxes come in model units.
TEST_F(AnimationScriptTest, DisplayFlagsAnimationSwapsAndBoxes)
{
    JXComponentAnimation* component = componentAt(frames(), "anim");
    ASSERT_NE(component, nullptr);
    expectOutcomes({
        {"anim.isBillboardMode()", "true"},
        {"anim.set3DMode(false)", "undefined"},
        {"anim.is3DMode()", "false"},
        {"anim.setBillboardMode(true)", "undefined"},
        {"anim.isBillboardMode()", "false"},
        {"anim.set3DMode(true)", "undefined"},
        {"anim.isBillboardMode()", "true"},
        {"anim.setBillboardMode(false)", "undefined"},
        {"anim.isBillboardMode()", "false"},
        {"anim.setBillboardMode(true)", "undefined"},
        {"anim.isVisible()", "true"},
        {"anim.setVisible(false)", "undefined"},
        {"anim.isVisible()", "false"},
    });
    // Switched on again, the billboard faces the view point.
    ASSERT_NE(component->getAnimationObject(), nullptr);
    auto* board = dynamic_cast<fw::BillBoard*>(component->getAnimationObject()->getParent());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getMode(), fw::BillBoard::Mode::VIEW_POINT_ORIENTED);

    auto other = frames();
    withModelGlobal("other", animationModelScriptClass(), other);
    JXPAnimationObject* before = component->getAnimationObject();
    expectOutcomes({
        {"anim.setAnimation(other)", "undefined"},
        {"anim.isVisible()", "false"},
        {"anim.animation() instanceof AnimationModel", "true"},
    });
    EXPECT_EQ(component->getAnimationModel(), other);
    ASSERT_NE(component->getAnimationObject(), nullptr);
    EXPECT_NE(component->getAnimationObject(), before);
    EXPECT_FALSE(component->getAnimationObject()->isVisible());

    ASSERT_TRUE(context().evaluate("var box = anim.localAABB(); var d = anim.dimensions();"
                                   " var obb = anim.worldOBB(); var t = anim.transformedAABB();"));
    const fw::AABB local = component->getLocalAABB();
    EXPECT_NEAR(number("box.min.x"), local._min.x, 1e-4);
    EXPECT_NEAR(number("box.max.y"), local._max.y, 1e-4);
    const fw::Rect dimensions = component->getDimensions();
    EXPECT_NEAR(number("d.maxX - d.minX"), dimensions.size.width, 1e-4);
    EXPECT_FALSE(std::isnan(number("obb.center.x")));
}

// Without a node the node's functions give neutral values and its setters only store; once the
// component is gone, argument errors still come first, then "null reference".
TEST_F(AnimationScriptTest, AComponentWithoutNodeAndAfterItIsGone)
{
    JXEntityAssetCc* entity = nullptr;
    JXComponentAnimation* component = componentAt(nullptr, "anim", &entity);
    ASSERT_NE(component, nullptr);
    ASSERT_EQ(component->getAnimationObject(), nullptr);
    expectOutcomes({
        {"anim.isVisible()", "false"},
        {"anim.setVisible(true)", "undefined"},
        {"anim.isVisible()", "false"},
        {"anim.setRotationQuat({x: NaN})", "undefined"},
        {"anim.rotationQuat().w", "1"},
        {"anim.setPosition(1, 2, 3)", "undefined"},
        {"anim.position()", "{\"x\":1,\"y\":2,\"z\":3}"},
        {"anim.animation()", "null"},
        {"anim.isRemoved()", "false"},
    });
    ASSERT_TRUE(context().evaluate("var d = anim.dimensions();"));
    EXPECT_EQ(number("d.maxX - d.minX"), 0.0);

    destroy(entity);
    expectOutcomes({
        {"anim.isRemoved()", "true"},
        {"anim.position()", "throws: null reference"},
        {"anim.setScale(1, 2, 3, 4)", "throws: expecting 1, 2, or 3 arguments - Vec2/Vec3, x,y, or x,y,z"},
        {"anim.setScale(1, 2)", "throws: null reference"},
        {"anim.setRotationQuat({x: NaN})", "throws: null reference"},
        {"anim.name()", "throws: null reference"},
    });
}

// An object built with any count but two has no node: its functions do nothing after their
// count check and the kind checks that come before the node.
TEST_F(AnimationScriptTest, AnAnimationWithoutNodeDoesNothing)
{
    ASSERT_TRUE(context().evaluate("var a = new Animation(1);"));
    expectOutcomes({
        {"a instanceof Animation", "true"},
        {"a.setPosition(1, 2)", "undefined"},
        {"a.position()", "undefined"},
        {"a.setRotation('a')", "undefined"},
        {"a.setScale(1, 'a')", "undefined"},
        {"a.scale()", "undefined"},
        {"a.rotation()", "undefined"},
        {"a.setFrame(2)", "undefined"},
        {"a.play()", "undefined"},
        {"a.dimensions()", "undefined"},
        {"a.setViewPlaneOriented()", "undefined"},
        {"a.setPosition(1, 'a')", "throws: expecting number arguments"},
        {"a.setPosition(1)", "throws: expecting 2 or 3 arguments"},
        {"a.setRotation(1, 2)", "throws: expecting 1 or 3 arguments"},
        {"a.setScale(1)", "throws: expecting 2 or 3 arguments"},
        {"a.setOpacity('x')", "throws: expecting number argument"},
        {"a.setFrame()", "throws: expecting 1 argument"},
        {"a.setVisible(1)", "throws: expecting boolean argument"},
        {"a.play(1)", "throws: expecting 0 arguments"},
        {"new Animation().play()", "undefined"},
        {"new Animation(1, 2, 3).position()", "undefined"},
    });
}

// Arguments that are not an "AnimationModel" object and an object of a component class build no
// node (nothing is read through them); a null model stops the script without a message.
TEST_F(AnimationScriptTest, WrongConstructorArgumentsBuildNoNode)
{
    JXEntityAssetCc* entity = nullptr;
    ASSERT_NE(componentAt(frames(), "anim", &entity), nullptr);
    withGlobal("entity", entity->getJsObject());
    const auto model = frames();  // wrappers hold their models weakly
    withModelGlobal("model", animationModelScriptClass(), model);
    const std::size_t children = entity->getChildrenCount();
    for (const char* made : {"new Animation(model, 5)", "new Animation(model, {})", "new Animation(model, entity)",
                             "new Animation(model, model)", "new Animation(5, anim)", "new Animation({}, anim)",
                             "new Animation(anim, anim)", "new Animation(model, new Animation(1))"}) {
        EXPECT_EQ(outcome("(" + std::string(made) + ").position()"), "undefined") << made;
        EXPECT_EQ(entity->getChildrenCount(), children) << made;
    }
    EXPECT_EQ(outcome("new Animation(null, anim)"), "(script stopped)");
    EXPECT_EQ(count(hookLines, "null"), 0);
    EXPECT_EQ(entity->getChildrenCount(), children);
    // The same model and component build one.
    EXPECT_EQ(outcome("new Animation(model, anim).position()"), "{\"x\":0,\"y\":0}");
    EXPECT_EQ(entity->getChildrenCount(), children + 1);
}

// A constructed animation plays, visible, on a view-point billboard under the component's entity,
// with the entity's camera mask; its functions act on that node.
TEST_F(AnimationScriptTest, AConstructedAnimationShowsOnABillboardUnderTheEntity)
{
    JXEntityAssetCc* entity = nullptr;
    ASSERT_NE(componentAt(nullptr, "anim", &entity), nullptr);
    ASSERT_TRUE(billboardsOf(entity).empty());
    const auto model = frames();  // wrappers hold their models weakly
    withModelGlobal("model", animationModelScriptClass(), model);
    ASSERT_TRUE(context().evaluate("var a = new Animation(model, anim);"));

    const std::vector<fw::BillBoard*> boards = billboardsOf(entity);
    ASSERT_EQ(boards.size(), 1u);
    fw::BillBoard* board = boards.front();
    EXPECT_EQ(board->getMode(), fw::BillBoard::Mode::VIEW_POINT_ORIENTED);
    ASSERT_EQ(board->getChildrenCount(), 1u);
    auto* node = dynamic_cast<JXPAnimationObject*>(board->getChildren().at(0));
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getCameraMask(), 2);
    EXPECT_EQ(board->getCameraMask(), 2);
    EXPECT_EQ(entity->getCameraMask(), 2);
    EXPECT_NE(node->getJsObject(), nullptr);
    EXPECT_EQ(outcome("a === anim"), "false");

    expectOutcomes({
        {"a.setPosition(1, 2)", "undefined"},
        {"a.position()", "{\"x\":1,\"y\":2}"},
        {"a.setScale(2, 2)", "undefined"},
        {"a.scale()", "{\"x\":2,\"y\":2}"},
        {"a.setScale(2, 3, 'a')", "throws: expecting number arguments"},
        {"a.scale()", "{\"x\":2,\"y\":3}"},
        {"a.setRotation('a')", "throws: expecting number argument"},
        {"a.setRotation(1, 2, 'a')", "throws: expecting number arguments"},
        {"a.setRotation(30)", "undefined"},
        {"a.rotation()", "30"},
        {"a.setViewPlaneOriented()", "undefined"},
    });
    EXPECT_EQ(node->getPosition(), fw::Vec2(50.0f, 100.0f));
    EXPECT_FLOAT_EQ(node->getScaleZ(), 1.0f);
    EXPECT_EQ(board->getMode(), fw::BillBoard::Mode::VIEW_PLANE_ORIENTED);
    expectOutcomes({
        {"a.setViewPointOriented()", "undefined"},
        {"a.setPosition(1, 2, 3)", "undefined"},
        {"a.setScale(1, 1, 4)", "undefined"},
        {"a.setOpacity(0.5)", "undefined"},
        {"a.setFrame(1.7)", "undefined"},
        {"a.play()", "undefined"},
        {"a.setVisible(false)", "undefined"},
    });
    EXPECT_EQ(board->getMode(), fw::BillBoard::Mode::VIEW_POINT_ORIENTED);
    EXPECT_EQ(node->getPosition3D(), fw::Vec3(50.0f, 100.0f, 150.0f));
    EXPECT_FLOAT_EQ(node->getScaleZ(), 4.0f);
    EXPECT_FLOAT_EQ(node->getOpacity(), 0.5f);
    EXPECT_FALSE(node->isVisible());

    // The node's own box times its scales, in model units.
    ASSERT_TRUE(context().evaluate("a.setScale(2, 3); var d = a.dimensions();"));
    const fw::Rect box = node->getBoundingBox();
    EXPECT_NEAR(number("d.minX"), box.getMinX() * 2 / 50, 1e-4);
    EXPECT_NEAR(number("d.maxY"), box.getMaxY() * 3 / 50, 1e-4);

    // The node's own wrapper turns the billboard too; a flat component node has no billboard.
    withGlobal("own", node->getJsObject());
    EXPECT_EQ(outcome("own.setViewPlaneOriented()"), "undefined");
    EXPECT_EQ(board->getMode(), fw::BillBoard::Mode::VIEW_PLANE_ORIENTED);
}

// Kept past its entity, the constructed object reaches nothing: it does nothing and reads nothing
// freed.
TEST_F(AnimationScriptTest, AConstructedAnimationKeptPastItsEntityDoesNothing)
{
    JXEntityAssetCc* entity = nullptr;
    ASSERT_NE(componentAt(frames(), "anim", &entity), nullptr);
    const auto model = frames();  // wrappers hold their models weakly
    withModelGlobal("model", animationModelScriptClass(), model);
    ASSERT_TRUE(context().evaluate("var a = new Animation(model, anim); a.setPosition(1, 2);"));
    ASSERT_EQ(outcome("a.position()"), "{\"x\":1,\"y\":2}");

    destroy(entity);
    fw::AutoreleasePool::getInstance().clear();
    expectOutcomes({
        {"a.position()", "undefined"},
        {"a.setScale(1, 2)", "undefined"},
        {"a.setRotation('a')", "undefined"},
        {"a.setViewPlaneOriented()", "undefined"},
        {"a.play()", "undefined"},
        {"a.dimensions()", "undefined"},
    });
    // Collected, the object frees only its own handle.
    ASSERT_TRUE(context().evaluate("a = null;"));
    JS_GC(JXScriptRuntime::getInstance()->getRuntime());
}

// A constructed animation faces the camera: on an entity turned a quarter about y, whose own
// plane the camera sees edge-on, its frame still covers the entity's place, on the view-point
// billboard and after the switch to the view-plane mode.
TEST_F(AnimationScriptTest, AConstructedAnimationFacesTheCamera)
{
    JXEntityAssetCc* entity = nullptr;
    ASSERT_NE(componentAt(nullptr, "anim", &entity), nullptr);
    entity->setRotation3D(fw::Vec3(0.0f, 90.0f, 0.0f));
    auto image = JXModelObjectImage::create();
    image->getAttribute<JXAttributeSprite>("Image")->setValue(
        uitest::makePicture(pictures, 61, fw::Color4B(255, 0, 0, 255)));
    // Anchoring to the screen edges would move the frame by half the difference between the
    // game's design size and this small view.
    set<JXAttributeBool>(image, "Stick To Edge", false);
    auto animation = JXModelAnimation::create();
    animation->setDuration(1.0f);
    animation->setLoop(true);
    animation->addChild(image);
    withModelGlobal("model", animationModelScriptClass(), animation);

    showInRoot();
    ASSERT_TRUE(context().evaluate("var a = new Animation(model, anim); a.setScale(4, 4);"));
    EXPECT_GT(redAfterFrame(fw::Vec3()), 200);
    EXPECT_LT(redAfterFrame(fw::Vec3(200.0f, 0.0f, 0.0f)), 8);
    ASSERT_TRUE(context().evaluate("a.setViewPlaneOriented();"));
    EXPECT_GT(redAfterFrame(fw::Vec3()), 200);
    // Hidden, it draws nothing.
    ASSERT_TRUE(context().evaluate("a.setVisible(false);"));
    EXPECT_LT(redAfterFrame(fw::Vec3()), 8);
}
