// The script classes "Sun", "Spot Light" and "Point Light" on the player's script context
// against a headless 3D screen: their tables, rotations with the angle wrap, the light values,
// position, visibility and removal, and each class's own messages.
#include "script/fixtures/ScriptScreenSupport.h"

#include "JXEntityLightCc.h"
#include "JXEntityLightSunCc.h"
#include "JXEntityPointLightCc.h"
#include "JXModelAsset.h"
#include "JXModelEntityAsset.h"
#include "JXModelEntityPointLight.h"
#include "JXModelEntitySpotLight.h"
#include "JXModelLightSun.h"
#include "JXModelScene.h"
#include "JXScreenScene3D.h"
#include "base/AutoreleasePool.h"
#include "platform/fixtures/GLTestSupport.h"

#include <memory>
#include <string>

namespace {

class LightsScriptTest : public ScriptScreenTest {
protected:
    void SetUp() override
    {
        ScriptScreenTest::SetUp();
        if (IsSkipped()) return;
        // The point light under a moved and turned asset entity; the spot light and the sun at the
        // top of the scene.
        auto asset = JXModelAsset::create();
        asset->setName("holder");
        auto holder = JXModelEntityAsset::create();
        holder->setAsset(asset);
        holder->setPosition(fw::Vec3(4.0f, 5.0f, 6.0f));
        holder->setRotation(fw::Vec3(0.0f, 90.0f, 0.0f));
        sceneModel->addChild(holder);
        holder->addChild(pointModel);
        sceneModel->addChild(spotModel);
        sceneModel->addChild(sunModel);
    }
    // The screen after its first step; the lights' objects in the globals "sun", "spot" and
    // "point".
    void open()
    {
        screen = JXScreenScene3D::create(sceneModel);
        ASSERT_TRUE(screen->init());
        screen->update(0.0f);
        sun = screen->getSun();
        point = dynamic_cast<JXEntityPointLightCc*>(entityOfModel(pointModel));
        spot = dynamic_cast<JXEntityPointLightCc*>(entityOfModel(spotModel));
        ASSERT_TRUE(sun && point && spot);
        withGlobal("sun", sun->getJsObject());
        withGlobal("point", point->getJsObject());
        withGlobal("spot", spot->getJsObject());
    }

    std::shared_ptr<JXModelEntityPointLight> pointModel = JXModelEntityPointLight::create();
    std::shared_ptr<JXModelEntitySpotLight> spotModel = JXModelEntitySpotLight::create();
    std::shared_ptr<JXModelLightSun> sunModel = JXModelLightSun::create();
    JXEntityLightSunCc* sun = nullptr;
    JXEntityPointLightCc* point = nullptr;
    JXEntityPointLightCc* spot = nullptr;
};

const char* const kLights[] = {"sun", "spot", "point"};

}  // namespace

TEST_F(LightsScriptTest, EachClassHasItsTableInOrder)
{
    open();
    const std::string sun = "rotation0,rotationQuat0,setRotation1,setRotationQuat1,color0,setColor1,intensity0,"
                            "setIntensity1";
    EXPECT_EQ(prototypeFunctionsIn("Sun", sun), sun);
    const std::string spotKeys =
        "position0,worldPosition0,setPosition1,setWorldPosition1,rotation0,rotationQuat0,setRotation1,"
        "setRotationQuat1,isVisible0,setVisible1,color0,setColor1,intensity0,setIntensity1,range0,setRange1,";
    const std::string spot = spotKeys + "cutOffAngle0,setCutOffAngle1,remove0,isRemoved0";
    EXPECT_EQ(prototypeFunctionsIn("Spot Light", spot), spot);
    const std::string point = spotKeys + "remove0,isRemoved0";
    EXPECT_EQ(prototypeFunctionsIn("Point Light", point), point);
    EXPECT_EQ(json("[sun.remove, sun.setVisible, sun.position, spot instanceof this['Spot Light'],"
                   " point instanceof this['Point Light']]"),
              "[null,null,null,true,true]");  // undefined members list as null
}

// Each angle alone: above 360 fmod - 360, below -360 fmod + 360. The sun turns its light node
// (the sun node itself stays at the identity); the spot and point lights turn their entity node.
TEST_F(LightsScriptTest, RotationsWrapAndTurnTheLight)
{
    open();
    const struct {
        const char* set;
        const char* expected;
    } cases[] = {
        {"{x: 720, y: 0, z: 0}", "{\"x\":-360,\"y\":0,\"z\":0}"},
        {"{x: 360, y: -360, z: 10}", "{\"x\":360,\"y\":-360,\"z\":10}"},
        {"{x: 450, y: -450, z: 0}", "{\"x\":-270,\"y\":270,\"z\":0}"},
        {"{y: 90, z: 'a'}", "{\"x\":0,\"y\":90,\"z\":0}"},
    };
    for (const char* light : kLights) {
        for (const auto& c : cases) {
            ASSERT_TRUE(context().evaluate(std::string(light) + ".setRotation(" + c.set + ");"));
            EXPECT_EQ(json(std::string(light) + ".rotation()"), c.expected) << light << " " << c.set;
        }
        // The rotation is (0, 90, 0); a quaternion toQuaternion cannot read leaves it.
        EXPECT_EQ(outcome(std::string(light) + ".setRotationQuat({x: NaN, y: 0, z: 0, w: 1})"),
                  "throws: [Quaternion] Error parsing arguments")
            << light;
        EXPECT_EQ(json(std::string(light) + ".rotation()"), "{\"x\":0,\"y\":90,\"z\":0}") << light;
        ASSERT_TRUE(context().evaluate(std::string(light) + ".setRotationQuat({x: 1, y: 0, z: 0, w: 0});"));
        ASSERT_TRUE(context().evaluate(std::string("var q = ") + light + ".rotationQuat();"));
        EXPECT_EQ(json("[q.x, q.y, q.z, q.w]"), "[1,0,0,0]") << light;
    }
    EXPECT_TRUE(sun->getRotationQuat().isIdentity());
    EXPECT_EQ(sun->getLight()->getRotationQuat().x, 1.0f);
    EXPECT_EQ(point->getRotationQuat().x, 1.0f);

    // Turned half a turn about x, the sun's light (along -z when unturned) points along +z.
    ASSERT_TRUE(context().evaluate("sun.setRotation({x: 180, y: 0, z: 0});"));
    sun->getLight()->update(0.0f);
    EXPECT_NEAR(sun->getLight()->direction.z, 1.0f, 1e-5f);
}

// Colour, intensity, range and cut-off go into the light node unclamped, never into the model.
TEST_F(LightsScriptTest, LightValuesAreStoredAsGiven)
{
    open();
    const fw::Color4F modelColor = pointModel->getColor();
    for (const char* light : kLights) {
        ASSERT_TRUE(context().evaluate(std::string(light) + ".setColor({x: 2, y: 0.5, z: -1});" + light +
                                       ".setIntensity(3.5);"));
        EXPECT_EQ(json(std::string("[") + light + ".color(), " + light + ".intensity()]"),
                  "[{\"x\":2,\"y\":0.5,\"z\":-1},3.5]")
            << light;
    }
    // Until a script sets it, the range is the model's "Range", in model units (a new point
    // light's 10, a new spot light's 50).
    EXPECT_EQ(json("[point.range(), spot.range()]"), "[10,50]");
    ASSERT_TRUE(context().evaluate("spot.setRange(250); spot.setCutOffAngle(-10); point.setRange(0);"
                                   " point.setColor({get x() { throw 1; }});"));
    EXPECT_EQ(json("[spot.range(), spot.cutOffAngle(), point.range(), point.color()]"),
              "[250,-10,0,{\"x\":0,\"y\":0,\"z\":0}]");
    EXPECT_EQ(sun->getLight()->color, fw::Vec3(2.0f, 0.5f, -1.0f));
    EXPECT_EQ(spot->getLight()->cutOffAngle, -10.0f);
    EXPECT_EQ(pointModel->getColor(), modelColor);
}

// Positions are the entity node's, relative to its parent, in model units; visibility and
// removal act on the entity node.
TEST_F(LightsScriptTest, PositionVisibilityAndRemoval)
{
    open();
    ASSERT_TRUE(context().evaluate("point.setPosition({x: 1, y: 0, z: 0}); spot.setWorldPosition({x: 0, y: 2});"));
    EXPECT_EQ(point->getPosition3D(), fw::Vec3(50.0f, 0.0f, 0.0f));
    EXPECT_EQ(spot->getPosition3D(), fw::Vec3(0.0f, 100.0f, 0.0f));
    EXPECT_EQ(json("[point.worldPosition(), point.position(), spot.worldPosition()]"),
              "[{\"x\":1,\"y\":0,\"z\":0},{\"x\":1,\"y\":0,\"z\":0},{\"x\":0,\"y\":2,\"z\":0}]");

    ASSERT_TRUE(context().evaluate("point.setVisible(false);"));
    screen->update(1.0f / 60.0f);
    EXPECT_EQ(json("[point.isVisible(), spot.isVisible()]"), "[false,true]");
    EXPECT_FALSE(point->getLight()->isVisible());

    EXPECT_EQ(outcome("point.remove(1)"), "throws: expecting 0 arguments");
    EXPECT_EQ(outcome("Entity.prototype.remove.call(point)"), "throws: null reference");
    EXPECT_FALSE(point->isRemoved());
    ASSERT_TRUE(context().evaluate("point.remove(); spot.remove();"));
    EXPECT_TRUE(point->isRemoved());
    EXPECT_TRUE(spot->isRemoved());
    EXPECT_EQ(json("[point.isRemoved(), spot.isRemoved()]"), "[false,false]");
    screen->update(1.0f / 60.0f);
    fw::AutoreleasePool::getInstance().clear();
    point = spot = nullptr;

    EXPECT_EQ(json("[point.isRemoved(), spot.isRemoved()]"), "[true,true]");
    for (const char* light : {"spot", "point"}) {
        for (const char* call : {"position()", "setPosition({x: 1})", "rotation()", "setRotationQuat({x: NaN})",
                                 "isVisible()", "setVisible(true)", "color()", "setIntensity(1)", "range()", "remove()"}) {
            EXPECT_EQ(outcome(std::string(light) + "." + call), "throws: null reference") << light << "." << call;
        }
    }
    EXPECT_EQ(outcome("spot.cutOffAngle()"), "throws: null reference");
    // The count is checked before the entity.
    EXPECT_EQ(outcome("point.setRange()"), "throws: expecting 1 arguments - range");
}

// The same operation reports each class's own count text; the kind texts are shared.
TEST_F(LightsScriptTest, MessagesOfEachClass)
{
    open();
    const struct {
        const char* call;
        const char* sun;
        const char* spot;
        const char* point;
    } counts[] = {
        {"setRotation()", "expecting 1 argument - Vec3 rotation", "expecting 1 argument - rotation",
         "expecting 1 arguments - rotation"},
        {"setRotationQuat()", "expecting 1 argument - Quaternion rotation", "expecting 1 argument - rotation",
         "expecting 1 arguments - rotation Quaternion"},
        {"setColor()", "expecting 1 arguments - Vec3 color", "expecting 1 argument - Vec3",
         "expecting 1 arguments - color (Vec3)"},
        {"setIntensity(1, 2)", "expecting 1 argument - number intensity", "expecting 1 argument - intensity",
         "expecting 1 arguments - intensity (0-1)"},
        {"rotation(1)", "expecting 0 arguments", "expecting 0 arguments", "expecting 0 arguments"},
        {"intensity(1)", "expecting 0 arguments", "expecting 0 arguments", "expecting 0 arguments"},
    };
    for (const auto& c : counts) {
        EXPECT_EQ(outcome(std::string("sun.") + c.call), std::string("throws: ") + c.sun) << c.call;
        EXPECT_EQ(outcome(std::string("spot.") + c.call), std::string("throws: ") + c.spot) << c.call;
        EXPECT_EQ(outcome(std::string("point.") + c.call), std::string("throws: ") + c.point) << c.call;
    }
    const struct {
        const char* call;
        const char* message;
    } cases[] = {
        {"spot.setPosition()", "expecting 1 argument - position"},
        {"point.setWorldPosition()", "expecting 1 arguments - position"},
        {"spot.setVisible()", "expecting 1 argument - visibility"},
        {"point.setVisible(1, 2)", "expecting 1 arguments - visibility"},
        {"spot.setRange()", "expecting 1 arguments - range"},
        {"spot.setCutOffAngle()", "expecting 1 arguments - angle"},
        {"spot.remove(1)", "expecting 0 arguments"},
        {"spot.isVisible(1)", "expecting 0 arguments"},
        {"point.isRemoved(1)", "expecting 0 arguments"},
        {"sun.setRotation(5)", "expecting Vec3 argument"},
        {"point.setRotation(null)", "expecting Vec3 argument"},
        {"spot.setRotationQuat('q')", "expecting Quaternion argument"},
        {"sun.setColor([1, 0, 0].length)", "expecting Vec3 argument"},
        {"sun.setIntensity('1')", "expecting number argument"},
        {"spot.setPosition(1)", "expecting Vec3 argument"},
        {"point.setVisible(1)", "expecting boolean argument"},
        {"point.setRange(true)", "expecting number argument"},
        {"spot.setCutOffAngle({})", "expecting number argument"},
        // Borrowed onto another light class there is no light.
        {"this['Point Light'].prototype.color.call(spot)", "null reference"},
        {"Sun.prototype.intensity.call(point)", "null reference"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(outcome(c.call), std::string("throws: ") + c.message) << c.call;
    }
}
