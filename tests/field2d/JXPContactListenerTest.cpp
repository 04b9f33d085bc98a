// The contact listener over a real Box2D world: which objects hear of a contact, in which order,
// and a contact disabled before the solver.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "JXPObjectAssetCharacter.h"
#include "JXPContactListener.h"

namespace {

// Records every contact operation as "<operation> <self> <other> <object of fixture A>".
class RecordingObject : public JXPObjectAsset {
public:
    // The log is borrowed and has to outlive the object. The object is not put in the autorelease
    // pool, so whoever creates it holds the reference and must release it.
    RecordingObject(std::string name, std::vector<std::string>* log)
        : JXPObjectAsset(nullptr), m_name(std::move(name)), m_log(log)
    {
        init();
    }

    void beginContact(JXPObjectAsset* other, b2Contact* contact, bool flag) override
    {
        // A false flag gets a name of its own, which entries("begin") does not match, so such a
        // call would show up as a missing entry.
        record(flag ? "begin" : "begin(false)", other, contact);
        // Passed on because the base class runs the registered collision callbacks; the end and
        // pre-solve overrides only record.
        JXPObjectAsset::beginContact(other, contact, flag);
    }
    void endContact(JXPObjectAsset* other, b2Contact* contact) override { record("end", other, contact); }
    void preSolve(JXPObjectAsset* other, b2Contact* contact, const b2Manifold*) override
    {
        record("preSolve", other, contact);
        // Box2D enables a contact again each time it updates it, so the contact has to be disabled
        // anew at every step.
        if (disablesContacts) contact->SetEnabled(false);
    }

    bool disablesContacts = false;

private:
    static std::string nameOf(const JXPObjectAsset* object)
    {
        // The cast is unchecked: every game object put into these worlds must be a RecordingObject
        // or null.
        return object ? static_cast<const RecordingObject*>(object)->m_name : "null";
    }
    void record(const char* operation, JXPObjectAsset* other, b2Contact* contact)
    {
        m_log->push_back(std::string(operation) + " " + m_name + " " + nameOf(other) + " " +
                         nameOf(gameObjectOf(contact->GetFixtureA())));
    }

    std::string m_name;
    std::vector<std::string>* m_log;
};

class ContactListener : public ::testing::Test {
protected:
    ContactListener() : world(b2Vec2(0.0f, -10.0f))
    {
        world.SetContactListener(&listener);
        box = new RecordingObject("box", &log);
        ground = new RecordingObject("ground", &log);
    }
    int removals = 0;

    ~ContactListener() override
    {
        // Balances the new in the constructor.
        box->release();
        ground->release();
    }

    // A static 10 x 1 slab with its top at y = 0, carrying the object (none for null).
    b2Body* makeGround(JXPObjectAsset* object)
    {
        b2BodyDef def;
        def.position.Set(0.0f, -0.5f);
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(object);
        b2Body* body = world.CreateBody(&def);
        addBox(body, 5.0f, 0.5f, object);
        return body;
    }
    // A dynamic 1 x 1 box resting just above the ground, never asleep.
    b2Body* makeBox(JXPObjectAsset* object)
    {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        // The box's lower side starts at 0.1. With gravity 10 and steps of 1/60 s that gap closes
        // in about 8 steps, so the tests run at least 10 before they expect a contact.
        def.position.Set(0.0f, 0.6f);
        // Box2D stops updating the contact of a sleeping body with a static one, which would end
        // the pre-solve calls that one test counts at every step.
        def.allowSleep = false;
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(object);
        b2Body* body = world.CreateBody(&def);
        addBox(body, 0.5f, 0.5f, object);
        return body;
    }
    static void addBox(b2Body* body, float halfWidth, float halfHeight, JXPObjectAsset* object)
    {
        b2PolygonShape shape;
        shape.SetAsBox(halfWidth, halfHeight);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 1.0f;
        fixture.userData.pointer = reinterpret_cast<std::uintptr_t>(object);
        body->CreateFixture(&fixture);
    }
    void step(int count = 1)
    {
        for (int i = 0; i < count; ++i) world.Step(1.0f / 60.0f, 6, 6);
    }
    // The recorded entries of one operation.
    std::vector<std::string> entries(const std::string& operation) const
    {
        std::vector<std::string> found;
        for (const std::string& entry : log) {
            // The added space makes the match cover the whole operation name, so "begin" does not
            // find "begin(false)".
            if (entry.rfind(operation + " ", 0) == 0) found.push_back(entry);
        }
        return found;
    }
    // The object of the contact's fixture A, as the log names it.
    std::string fixtureA() const { return log.empty() ? "" : log.front().substr(log.front().rfind(' ') + 1); }

    b2World world;
    JXPContactListener listener;
    std::vector<std::string> log;
    RecordingObject* box = nullptr;
    RecordingObject* ground = nullptr;
};

// Takes the object of fixture A first. For "end", "box" and "ground" it gives "end box ground box"
// and then "end ground box box", the last word being fixture A's object in both.
std::vector<std::string> bothInOrder(const std::string& operation, const std::string& a, const std::string& b)
{
    return {operation + " " + a + " " + b + " " + a, operation + " " + b + " " + a + " " + a};
}

}  // namespace

TEST_F(ContactListener, ReadsTheGameObjectOfFixturesAndBodies)
{
    b2Body* carrying = makeGround(ground);
    b2Body* bare = makeBox(nullptr);
    EXPECT_EQ(gameObjectOf(carrying), ground);
    EXPECT_EQ(gameObjectOf(carrying->GetFixtureList()), ground);
    EXPECT_EQ(gameObjectOf(bare), nullptr);
    EXPECT_EQ(gameObjectOf(bare->GetFixtureList()), nullptr);
    // The cast chooses the fixture overload, as a bare nullptr would fit the body one as well.
    EXPECT_EQ(gameObjectOf(static_cast<b2Fixture*>(nullptr)), nullptr);
}

TEST_F(ContactListener, BothObjectsHearTheBeginningFixtureAFirst)
{
    makeGround(ground);
    makeBox(box);
    int collisions = 0;
    box->addEventCallback(JXPObjectAsset::kCollisionEvent, box, [&](JXPObjectAsset* self, JXPObjectAsset* other) {
        EXPECT_EQ(self, box);
        EXPECT_EQ(other, ground);
        ++collisions;
    });
    box->addEventCallback(JXPObjectAsset::kRemovalEvent, box, [this](JXPObjectAsset*, JXPObjectAsset*) { ++removals; });
    step(30);
    EXPECT_EQ(removals, 0) << "a removal callback ran on a contact";
    // Box2D decides which fixture becomes A, so the test reads it from the log and derives the
    // expected order from it.
    const std::string a = fixtureA();
    ASSERT_TRUE(a == "box" || a == "ground") << a;
    const std::string b = a == "box" ? "ground" : "box";
    EXPECT_EQ(entries("begin"), bothInOrder("begin", a, b));
    EXPECT_EQ(collisions, 1) << "the base runs its collision callbacks";
    EXPECT_TRUE(entries("end").empty());
}

TEST_F(ContactListener, AFixtureWithoutAGameObjectCallsNothing)
{
    makeGround(nullptr);
    b2Body* falling = makeBox(box);
    step(30);
    EXPECT_TRUE(log.empty());
    // Resting on the slab's top at 0, a box of half height 0.5 has its centre at 0.5.
    EXPECT_NEAR(falling->GetPosition().y, 0.5f, 0.05f) << "the bodies collided all the same";
}

TEST_F(ContactListener, BothObjectsHearTheEndWhenTheyPartOrOneIsDestroyed)
{
    makeGround(ground);
    b2Body* falling = makeBox(box);
    step(10);
    const std::string a = fixtureA();
    const std::string b = a == "box" ? "ground" : "box";
    // Moving the body does not report the end by itself; the next step finds the fixtures apart
    // and does.
    falling->SetTransform(b2Vec2(0.0f, 5.0f), 0.0f);
    step();
    EXPECT_EQ(entries("end"), bothInOrder("end", a, b));

    log.clear();
    // The fall of 4.5 units takes about 57 steps, so 120 leave ample time to land.
    step(120);
    ASSERT_EQ(entries("begin").size(), 2u) << "the box lands again";
    // Read again, because this is a new contact and its fixtures may come in the other order.
    const std::string again = fixtureA();
    const std::string other = again == "box" ? "ground" : "box";
    log.clear();
    // Destroying a body that touches another reports the end at once, without a step.
    world.DestroyBody(falling);
    EXPECT_EQ(log, bothInOrder("end", again, other));
}

TEST_F(ContactListener, PreSolveReachesBothAtEveryStepAndMayDisableTheContact)
{
    makeGround(ground);
    b2Body* falling = makeBox(box);
    step(30);
    // Drops the entries of the landing, so that the log holds exactly the five steps that follow.
    log.clear();
    step(5);
    const std::string a = fixtureA();
    const std::string b = a == "box" ? "ground" : "box";
    std::vector<std::string> expected;
    for (int i = 0; i < 5; ++i) {
        for (const std::string& entry : bothInOrder("preSolve", a, b)) expected.push_back(entry);
    }
    EXPECT_EQ(log, expected) << "only the two pre-solve calls per step, nothing after the solver";

    // One object disabling the contact is enough, although the box leaves it enabled. In 60 steps
    // of free fall the box drops about 5 units, far below the slab.
    ground->disablesContacts = true;
    step(60);
    EXPECT_LT(falling->GetPosition().y, -1.0f) << "the box falls through the ground";
}
