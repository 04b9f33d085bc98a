// The script classes "ComponentTrail" and "Node" on the player's script context against a
// headless 3D screen: the trail's colour from scripts, its messages before and after the
// component is gone, and the "Node" functions borrowed onto objects of other classes, which
// must never reach the engine object behind them.
#include "script/fixtures/ScriptPhysicsSupport.h"

#include "JXAttributeBool.h"
#include "JXComponentTrail.h"
#include "JXModelComponentTrail.h"
#include "3d/MotionStreak3D.h"

namespace {

class TrailNodeScriptTest : public ScriptPhysicsTest {
protected:
    // An entity of a new asset with one enabled trail named "Streak"; the trail's object in the
    // global "trail" and the entity's in "entity".
    JXComponentTrail* trailAt(const fw::Vec3& at)
    {
        auto model = JXModelComponentTrail::create();
        model->setName("Streak");
        model->getAttribute<JXAttributeBool>("Enabled")->setValue(true);
        auto asset = JXModelAsset::create();
        asset->addChild(model);
        trailEntity = entityOf(asset, at, "entity");
        auto* trail = dynamic_cast<JXComponentTrail*>(trailEntity->getComponentByModel(model.get()));
        withGlobal("trail", trail ? trail->getJsObject() : nullptr);
        return trail;
    }

    JXEntityAssetCc* trailEntity = nullptr;
};

}  // namespace

// Each channel truncated to its low byte from the script's number; a fourth value is checked as a
// number and has no effect. Count, then kinds, then "null reference" once the component is gone.
TEST_F(TrailNodeScriptTest, TrailColourFromScripts)
{
    JXComponentTrail* trail = trailAt(fw::Vec3());
    ASSERT_NE(trail, nullptr);
    fw::MotionStreak3D* streak = trail->getStreak();
    ASSERT_NE(streak, nullptr);

    expectOutcomes({
        {"trail.setColor(255, 0, 0, 10)", "undefined"},
        {"trail.name()", "\"Streak\""},
        {"trail.isRemoved()", "false"},
    });
    EXPECT_EQ(streak->getColor(), fw::Color3B(255, 0, 0));
    EXPECT_EQ(outcome("trail.setColor(1.9, 300, 255.9999999)"), "undefined");
    EXPECT_EQ(streak->getColor(), fw::Color3B(1, 44, 255));

    expectOutcomes({
        {"trail.setColor(255, 0, 0, 'x')", "throws: expecting number arguments"},
        {"trail.setColor('1', 0, 0)", "throws: expecting number arguments"},
        {"trail.setColor(1, 2)", "throws: expecting 3 or 4 arguments, RGB[A]"},
        {"trail.setColor(1, 2, 3, 4, 5)", "throws: expecting 3 or 4 arguments, RGB[A]"},
        {"trail.setGlobalDepth()", "throws: expecting 1 arguments - z"},
    });
    EXPECT_EQ(streak->getColor(), fw::Color3B(1, 44, 255));

    destroy(trailEntity);
    expectOutcomes({
        {"trail.isRemoved()", "true"},
        {"trail.setColor(1, 2, 3)", "throws: null reference"},
        {"trail.setColor(1, 2)", "throws: expecting 3 or 4 arguments, RGB[A]"},
        {"trail.setColor(1, 2, 'x')", "throws: expecting number arguments"},
        {"trail.globalDepth()", "throws: null reference"},
        {"trail.name()", "throws: null reference"},
    });
}

// "Node" functions borrowed onto a matrix, an entity or a trail find no node there: position reads
// (0, 0, 0) and the setters change nothing. Wrong counts end the script silently; other argument
// kinds are accepted.
TEST_F(TrailNodeScriptTest, BorrowedNodeFunctionsNeverTouchTheReceiversEngineObject)
{
    ASSERT_NE(trailAt(fw::Vec3(1, 2, 3)), nullptr);
    const fw::Vec3 placed = trailEntity->getPosition3D();
    const fw::Vec2 scale(trailEntity->getScaleX(), trailEntity->getScaleY());
    const float rotation = trailEntity->getRotation();
    ASSERT_TRUE(context().evaluate("var m = new Mat4(); var identity = JSON.stringify(m.arr);"));

    expectOutcomes({
        {"Node.prototype.position.call(entity)", "{\"x\":0,\"y\":0,\"z\":0}"},
        {"Node.prototype.position.call(m)", "{\"x\":0,\"y\":0,\"z\":0}"},
        {"Node.prototype.position.call(trail)", "{\"x\":0,\"y\":0,\"z\":0}"},
        {"Node.prototype.position.call(entity, 1)", "throws: expecting 0 arguments"},
        {"Node.prototype.setPosition.call(m, 1, 2)", "undefined"},
        {"Node.prototype.setPosition.call(m, 1, 2, 3)", "undefined"},
        {"Node.prototype.setScale.call(m, 4, 5)", "undefined"},
        {"Node.prototype.setRotation.call(m, 90)", "undefined"},
        {"JSON.stringify(m.arr) === identity", "true"},
        {"Node.prototype.setPosition.call(entity, 'a', {})", "undefined"},
        {"Node.prototype.setPosition.call(entity, 7, 8, 9)", "undefined"},
        {"Node.prototype.setScale.call(entity, 4, 5)", "undefined"},
        {"Node.prototype.setRotation.call(entity, 90)", "undefined"},
        {"Node.prototype.setPosition.call(trail, 7, 8)", "undefined"},
        {"Node.prototype.setPosition.call(undefined, 7, 8)", "undefined"},
        {"Node.prototype.setScale.call(m, 1, 2, 3)", "(script stopped)"},
        {"Node.prototype.setScale.call(m, 1)", "(script stopped)"},
        {"Node.prototype.setPosition.call(m, 1)", "(script stopped)"},
        {"Node.prototype.setPosition.call(m, 1, 2, 3, 4)", "(script stopped)"},
        {"Node.prototype.setRotation.call(m)", "(script stopped)"},
        {"Node.prototype.setRotation.call(m, 1, 2)", "(script stopped)"},
        {"typeof Node.prototype.setScale", "\"function\""},
    });
    EXPECT_EQ(trailEntity->getPosition3D(), placed);
    EXPECT_EQ(fw::Vec2(trailEntity->getScaleX(), trailEntity->getScaleY()), scale);
    EXPECT_FLOAT_EQ(trailEntity->getRotation(), rotation);
}
