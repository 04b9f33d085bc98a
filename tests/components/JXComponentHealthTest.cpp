// The health component on a 2D asset object, with the wall clock faked: hit points, the
// invulnerable time, the death delay, and what a survived hit shows and plays.
#include "components/fixtures/JXGameplayOwnerFixture.h"

#include "JXAttributeAnimation.h"
#include "JXAttributeFloat.h"
#include "JXAttributeSound.h"
#include "JXComponentHealth.h"
#include "JXModelComponentHealth.h"
#include "JXPAnimationObject.h"
#include "base/Clock.h"

#include <cstdint>
#include <limits>

namespace {

using namespace gameplaytest;

// The product is 1.8e18 ns, which fits a signed 64-bit integer (limit about 9.2e18); the LL
// suffixes keep the multiplication in 64 bits.
constexpr std::int64_t kStartNs = 1'800'000'000LL * 1'000'000'000LL;

// Only hit points and death delay are set here; a test that needs the damage animation or sound
// adds it to the returned model before the owner is made from it.
std::shared_ptr<JXModelComponentHealth> healthModel(float health, float deathDelay = 0.0f)
{
    auto model = JXModelComponentHealth::create();
    model->getAttribute<JXAttributeFloat>("Health")->setValue(health, true);
    model->getAttribute<JXAttributeFloat>("Death Delay")->setValue(deathDelay, true);
    return model;
}

class HealthTest : public GameplayTest {
protected:
    void SetUp() override
    {
        // The clock is faked after the base set-up and before the test body, so every hit in a
        // test is timed against a clock that stands at kStartNs until wait moves it.
        GameplayTest::SetUp();
        fw::Clock::setFake(0, kStartNs);
    }
    void TearDown() override
    {
        // The fake clock is static state, not part of the fixture: left in place, it would still
        // be there for tests that run later in the same process.
        fw::Clock::useSystem();
        GameplayTest::TearDown();
    }
    // Moves the faked clock only. Updates get their time through their argument, so invulnerable
    // time is passed with wait, and the death delay with repeated update calls.
    static void wait(double seconds) { fw::Clock::advance(static_cast<std::int64_t>(seconds * 1e9)); }

    // An owner with one health component of the model; the component.
    JXComponentHealth* healthOf(const std::shared_ptr<JXModelComponentHealth>& model)
    {
        return first<JXComponentHealth>(owner({model}));
    }
};

TEST_F(HealthTest, HitPointsComeFromHealthTruncatedAndAreAtLeastOne)
{
    struct Case {
        float health;
        int points;
    };
    // 3.9 drops its fraction, 0.9 truncates to 0 and is raised to 1, and so is -5. Converting NaN
    // to int is undefined in C++, so that case needs handling before any cast.
    for (const Case& c : {Case{3.0f, 3}, Case{3.9f, 3}, Case{0.9f, 1}, Case{0.0f, 1}, Case{-5.0f, 1},
                          Case{std::numeric_limits<float>::quiet_NaN(), 1}}) {
        SCOPED_TRACE(c.health);
        EXPECT_EQ(healthOf(healthModel(c.health))->getHealth(), c.points);
    }
}

TEST_F(HealthTest, DamageIsRefusedWithinTheInvulnerableTimeOfTheLastHitOnTheWallClock)
{
    JXComponentHealth* health = healthOf(healthModel(3));
    struct Step {
        double after;  // seconds since the step before
        int amount;
        float invulnerable;
        bool taken;
        int left;
    };
    // One component runs through all the steps, so each builds on the last. From 3 points: hit at
    // 0 s (2 left), refused at 0.2 s, hit at 1.7 s, past the 1.5 s (1 left), healed by 2 at the
    // same instant (3). The zero hit then opens 1 s: 0.999 s later is refused, exactly 1 s later
    // is taken, so the end of the window no longer protects.
    const Step steps[] = {
        {0.0, 1, 1.5f, true, 2},      {0.2, 1, 1.5f, false, 2},  {1.5, 1, 0.0004f, true, 1},
        {0.0, -2, -1.0f, true, 3},    // 0.4 ms counts as none; a negative amount heals
        {0.0, 0, 1.0f, true, 3},      // a negative time lets the next hit in at once
        {0.999, 1, 0.0f, false, 3},   {0.001, 1, 0.0f, true, 2},
    };
    int index = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(index++);
        wait(step.after);
        EXPECT_EQ(health->damage(step.amount, step.invulnerable), step.taken);
        EXPECT_EQ(health->getHealth(), step.left);
    }
}

TEST_F(HealthTest, TheFatalHitStartsTheDeathDelayAndEveryLaterHitIsRefused)
{
    struct Case {
        float delay;
        int firstMarkedUpdate;
        int lastMarkedUpdate;
    };
    // A delay of 2 s is 120 updates of 1/60 s; the summed float steps may end just short of 2, so
    // one more update is allowed.
    for (const Case& c : {Case{0.0f, 1, 1}, Case{2.0f, 120, 121}}) {
        SCOPED_TRACE(c.delay);
        auto model = healthModel(3, c.delay);
        TestAsset* object = owner({model});
        auto* health = first<JXComponentHealth>(object);
        // Five damage against three points leaves 0, not -2.
        EXPECT_TRUE(health->damage(5, 0.0f));
        EXPECT_EQ(health->getHealth(), 0);
        EXPECT_TRUE(health->isDying());
        int marked = 0;
        // The loop ends at the first kill mark. If none comes within 200 updates, marked stays 0
        // and the lower bound below fails.
        for (int update = 1; update <= 200 && !marked; ++update) {
            health->update(kFrame);
            if (object->isKillPending()) marked = update;
            EXPECT_FALSE(health->damage(1, 0.0f));
        }
        EXPECT_GE(marked, c.firstMarkedUpdate);
        EXPECT_LE(marked, c.lastMarkedUpdate);
        // isDying covers the delay only; once the kill is marked it is false again, yet damage is
        // still refused.
        EXPECT_FALSE(health->isDying());
        object->update(kFrame);
        EXPECT_EQ(object->getState(), JXPObject::kStateDead) << "the owner dies in its next update";
        // Every hit here had an invulnerable time of 0, so a refusal after ten more seconds can
        // only come from the death itself.
        wait(10.0);
        EXPECT_FALSE(health->damage(1, 0.0f));
        EXPECT_EQ(health->getHealth(), 0);
    }
}

TEST_F(HealthTest, ASurvivedHitShowsTheDamageAnimationOnceAndPlaysTheSoundTheFatalHitNeither)
{
    auto model = healthModel(3);
    auto sound = tone(7);
    model->getAttribute<JXAttributeAnimation>("Taking Damage Anim.")->setValue(animationOf(2, 0.5f), true);
    model->getAttribute<JXAttributeSound>("Taking Damage Sound")->setValue(sound, true);
    TestAsset* object = owner({model});
    auto* health = first<JXComponentHealth>(object);
    // The node exists before any hit, but hidden and without a parent; it joins the owner only
    // while a hit is shown.
    JXPAnimationObject* node = health->getDamageNode();
    ASSERT_NE(node, nullptr);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getParent(), nullptr);

    // Damage 0 counts as a hit: invulnerability, animation and sound.
    EXPECT_TRUE(health->damage(0, 1.0f));
    EXPECT_EQ(health->getHealth(), 3);
    EXPECT_EQ(playing(sound), 0) << "shown in the next update";
    health->update(kFrame);
    EXPECT_EQ(playing(sound), 1);
    EXPECT_EQ(object->getCurrentStateAnimation(), node);
    EXPECT_EQ(node->getParent(), object);
    EXPECT_TRUE(node->isVisible());
    // The clock has not moved since the hit that gave 1 s of invulnerability, so the updates in
    // between do not let this one in.
    EXPECT_FALSE(health->damage(1, 0.0f));

    // The node's time runs out after 0.5 s: the animation leaves the owner, hidden.
    for (int i = 0; i < 31; ++i) node->update(kFrame);
    // 31 updates of 1/60 s make about 0.517 s, just past the animation's 0.5 s.
    EXPECT_EQ(object->getCurrentStateAnimation(), nullptr);
    EXPECT_FALSE(node->isVisible());

    // A second survived hit shows it again; death takes it off at once.
    wait(1.0);
    // One second has passed, which ends the first hit's window exactly. This hit leaves 2 points,
    // so the damage of 2 further down is the fatal one.
    EXPECT_TRUE(health->damage(1, 0.0f));
    health->update(kFrame);
    EXPECT_EQ(object->getCurrentStateAnimation(), node);
    EXPECT_EQ(playing(sound), 2);
    EXPECT_TRUE(health->damage(2, 0.0f));
    health->update(kFrame);
    health->update(kFrame);
    EXPECT_EQ(playing(sound), 2) << "the fatal hit plays nothing";
    object->update(kFrame);
    EXPECT_EQ(object->getState(), JXPObject::kStateDead);
    EXPECT_EQ(object->getCurrentStateAnimation(), nullptr);
    EXPECT_FALSE(node->isVisible());
}

TEST_F(HealthTest, AnAnimationWithoutObjectsGivesNoDamageNodeAndDeathStillWorks)
{
    auto model = healthModel(1);
    model->getAttribute<JXAttributeAnimation>("Taking Damage Anim.")->setValue(animationOf(0), true);
    TestAsset* object = owner({model});
    auto* health = first<JXComponentHealth>(object);
    // With no node to show, the component must cope with a null damage node from the first hit to
    // the owner's death.
    EXPECT_EQ(health->getDamageNode(), nullptr);
    EXPECT_TRUE(health->damage(1, 0.0f));
    frame(object);
    EXPECT_EQ(object->getState(), JXPObject::kStateDead);
}

}  // namespace
