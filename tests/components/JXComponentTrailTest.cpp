// The trail component on a headless 3D screen: the streak's place, order and visibility at init,
// the sweep axis across the travel, the head fixed to the entity, blending and the dummy texture.
#include "components/fixtures/JXComponentGraphScreen.h"

#include "JXAttributeColor.h"
#include "JXAttributeStringList.h"
#include "JXAttributeVector3D.h"
#include "JXComponentTrail.h"
#include "JXGraphicsUtils.h"
#include "JXModelComponentTrail.h"
#include "3d/MotionStreak3D.h"
#include "renderer/BlendFunc.h"

#include <limits>

namespace componenttest {
namespace {

using physicstest::set;

// The rotation by a float quarter turn leaves residues of about 1e-7.
void expectAxis(const fw::Vec3& actual, const fw::Vec3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-6f);
    EXPECT_NEAR(actual.y, expected.y, 1e-6f);
    EXPECT_NEAR(actual.z, expected.z, 1e-6f);
}

class ComponentTrailTest : public ComponentGraphScreen {
protected:
    std::shared_ptr<JXModelComponentTrail> trailModel(bool enabled = true)
    {
        auto model = add<JXModelComponentTrail>();
        set<JXAttributeBool>(model, "Enabled", enabled);
        return model;
    }
    JXComponentTrail* trail() const { return runtime<JXComponentTrail>(model); }

    std::shared_ptr<JXModelComponentTrail> model;
};

TEST_F(ComponentTrailTest, StreakSitsInTheEntitysParentAndFollowsAPointFixedToTheEntity)
{
    model = trailModel();
    set<JXAttributeVector3D>(model, "Position", fw::Vec3(0.0f, 0.0f, 0.5f));
    set<JXAttributeColor>(model, "Color", fw::Color4F(200.7f, 100.2f, 0.0f, 12.0f));
    build([](JXEntityAssetCc* e) { e->setPosition3D(fw::Vec3(100.0f, 0.0f, 0.0f)); });
    fw::MotionStreak3D* streak = trail()->getStreak();
    ASSERT_NE(streak, nullptr);
    EXPECT_EQ(streak->getParent(), entity->getParent());
    EXPECT_EQ(streak->getLocalZOrder(), 25);
    EXPECT_TRUE(streak->isVisible());
    EXPECT_FALSE(streak->isOpaque());
    EXPECT_EQ(streak->getCameraMask(), entity->getCameraMask());
    EXPECT_EQ(streak->getColor(), fw::Color3B(200, 100, 0));
    EXPECT_EQ(streak->getTexture(), createDummyTexture());
    EXPECT_TRUE(streak->getBlendFunc() == fw::BlendFunc::ADDITIVE);

    // The first update sees the travel from the origin: along +x.
    frames(1);
    EXPECT_EQ(streak->getLocalZOrder(), 0);
    expectAxis(streak->getSweepAxis(), fw::Vec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(streak->getHead(), fw::Vec3(100.0f, 0.0f, 25.0f));

    // Standing still: a zero direction and a zero sweep axis, nothing fails.
    frames(1);
    expectAxis(streak->getSweepAxis(), fw::Vec3(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(streak->getHead(), fw::Vec3(100.0f, 0.0f, 25.0f));

    // Travel along +z and then down: the axis is (dir.y - dir.z, 0, dir.x).
    entity->setPosition3D(fw::Vec3(100.0f, 0.0f, 10.0f));
    frames(1);
    expectAxis(streak->getSweepAxis(), fw::Vec3(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(streak->getHead(), fw::Vec3(100.0f, 0.0f, 35.0f));
    entity->setPosition3D(fw::Vec3(100.0f, -10.0f, 10.0f));
    frames(1);
    expectAxis(streak->getSweepAxis(), fw::Vec3(-1.0f, 0.0f, 0.0f));

    trail()->setColor(1.9f, 2.0f, 300.0f - 44.0f);
    EXPECT_EQ(streak->getColor(), fw::Color3B(1, 2, 0));
    EXPECT_FLOAT_EQ(trail()->setGlobalDepth(7.0f), 7.0f);
    EXPECT_FLOAT_EQ(streak->getGlobalZOrder(), 7.0f);
    EXPECT_FLOAT_EQ(trail()->getDepth(), streak->getPositionZ());

    // The streak stays in the parent when the component goes: the ribbon fades out there.
    streak->retain();
    entity->getParent()->removeChild(entity);
    EXPECT_NE(streak->getParent(), nullptr);
    streak->release();
}

// The entity starts under another entity, moves to the screen, and its first parent is purged:
// the ribbon lives on and moves with the entity to its new parent.
TEST_F(ComponentTrailTest, TheRibbonOutlivesTheFirstParentOfAMovedEntity)
{
    model = trailModel();
    auto* holder = static_cast<JXEntityAssetCc*>(screen->createEntityFromAsset(JXModelAsset::create(), nullptr, true));
    screen->attachPendingEntityNow(holder);
    asset->addChild(receiverModel);
    entity = static_cast<JXEntityAssetCc*>(screen->createEntityFromAsset(asset, holder, true));
    screen->attachPendingEntityNow(entity);
    ASSERT_EQ(entity->getParent(), holder);
    ASSERT_EQ(trail()->getStreak()->getParent(), holder);

    screen->addChildKeepingWorldTransform(entity);
    holder->remove();
    frames(2);
    fw::AutoreleasePool::getInstance().clear();
    ASSERT_EQ(entity->getParent(), screen);
    entity->setPosition3D(fw::Vec3(40.0f, 0.0f, 0.0f));
    frames(1);
    fw::MotionStreak3D* streak = trail()->getStreak();
    EXPECT_EQ(streak->getParent(), screen);
    EXPECT_EQ(streak->getHead(), fw::Vec3(40.0f, 0.0f, 0.0f));

    // The component goes with its entity and lets go of the ribbon, which stays to fade out.
    streak->retain();
    screen->removeEntity(entity, true);
    EXPECT_EQ(streak->getParent(), screen);
    EXPECT_EQ(streak->getReferenceCount(), 2u);
    streak->release();
}

TEST_F(ComponentTrailTest, VisibilityAtInitFromTheSwitchItsLinkAndAnEarlierSignal)
{
    struct Case {
        const char* name;
        bool enabled;
        bool linked;
        int signalBeforeInit;  // 0 none, 1 true, -1 false
        bool visible;
    } cases[] = {
        {"enabled", true, false, 0, true},
        {"disabled", false, false, 0, false},
        {"linked", true, true, 0, false},
        {"disabled, true before init", false, false, 1, true},
        {"enabled, false before init", true, false, -1, false},
        {"linked, true before init", false, true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        asset = JXModelAsset::create();
        receiverModel = JXRecordingModel::create();
        seen = 0;
        model = trailModel(c.enabled);
        if (c.linked) {
            auto* out = new JXAttributeBool("Out", receiverModel.get());
            out->setConnectionType(JXBaseAttribute::kConnectionOutput, true);
            out->connect(model->getAttribute("Enabled"));
        }
        build([&](JXEntityAssetCc* e) {
            auto* component = dynamic_cast<JXComponentTrail*>(e->getComponentByModel(model.get()));
            ASSERT_NE(component, nullptr);
            EXPECT_EQ(component->getStreak(), nullptr);
            EXPECT_EQ(component->getDepth(), std::numeric_limits<float>::max());
            if (c.signalBeforeInit != 0) component->onBoolSignal(nullptr, nullptr, c.signalBeforeInit > 0);
        });
        ASSERT_NE(trail()->getStreak(), nullptr);
        EXPECT_EQ(trail()->getStreak()->isVisible(), c.visible);
    }
    // After init only the "Enabled" port switches it.
    trail()->onBoolSignal(nullptr, model->getAttribute("Fade"), false);
    EXPECT_TRUE(trail()->getStreak()->isVisible());
    trail()->onBoolSignal(nullptr, model->getAttribute("Enabled"), false);
    EXPECT_FALSE(trail()->getStreak()->isVisible());
}

TEST_F(ComponentTrailTest, BlendingTextsGiveTheirBlendFunctions)
{
    struct Case {
        const char* blending;
        fw::BlendFunc blend;
    } cases[] = {
        {"kDisabled", fw::BlendFunc::DISABLE},
        {"kAlphaPremultiplied", fw::BlendFunc::ALPHA_PREMULTIPLIED},
        {"kAlphaNonPremultiplied", fw::BlendFunc::ALPHA_NON_PREMULTIPLIED},
        {"", fw::BlendFunc::ADDITIVE},
        {"kSparkle", fw::BlendFunc::ADDITIVE},
    };
    std::vector<std::shared_ptr<JXModelComponentTrail>> models;
    for (const Case& c : cases) {
        models.push_back(trailModel());
        set<JXAttributeStringList>(models.back(), "Blending", std::string(c.blending));
    }
    build();
    for (std::size_t i = 0; i < models.size(); ++i) {
        SCOPED_TRACE(cases[i].blending);
        auto* component = runtime<JXComponentTrail>(models[i]);
        ASSERT_NE(component->getStreak(), nullptr);
        EXPECT_TRUE(component->getStreak()->getBlendFunc() == cases[i].blend);
    }
}

}  // namespace
}  // namespace componenttest
