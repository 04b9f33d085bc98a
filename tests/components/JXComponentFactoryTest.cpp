#include "JXAllModelClasses.h"
#include "JXComponent.h"
#include "JXComponentCollision.h"
#include "JXComponentFactory.h"
#include "JXComponentKinds.h"
#include "JXComponentPhysics3D.h"
#include "JXPhysics3DServices.h"
#include "JXModelController.h"
#include "base/AutoreleasePool.h"
#include "fixtures/JXDocumentedFigures.h"

#include "os/DebugOutput.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

struct Case {
    std::string kind;
    std::function<std::shared_ptr<JXModelComponent>()> model;
    // True when the component is of the kind's runtime class.
    std::function<bool(JXComponent*)> isRuntimeClass;
};

#define JX_CASE(Model, Runtime)                                                                   \
    Case{#Model, [] { return std::shared_ptr<JXModelComponent>(JXModelComponent##Model::create()); }, \
         [](JXComponent* c) { return dynamic_cast<JXComponent##Runtime*>(c) != nullptr; }}

// Every kind the factory makes by itself, and the two whose makers the 3D physics installs
// (installed by the test environment), as the kinds' own lists name them.
std::vector<Case> runtimeKinds()
{
    std::vector<Case> cases;
#define JX_CONSTRUCTED_CASE(Model, Runtime) cases.push_back(JX_CASE(Model, Runtime));
    JX_CONSTRUCTED_COMPONENT_KINDS(JX_CONSTRUCTED_CASE)
#undef JX_CONSTRUCTED_CASE
#define JX_PHYSICS_CASE(Model) cases.push_back(JX_CASE(Model, Model));
    JX_PHYSICS_COMPONENT_KINDS(JX_PHYSICS_CASE)
#undef JX_PHYSICS_CASE
    return cases;
}

// The component models no runtime component is made for.
const std::vector<std::string> kModelsWithoutARuntimeKind = {
    "Shape", "BrainEvent", "Group", "ScriptedGenerator", "BillboardIcon", "SimpleEffects", "GaussianBlurEffect",
    "TileSheet", "TileMap", "CharacterGameplaySettings", "CharacterIcon", "Damage", "DeletionThreshold",
    "ForcedMovement", "Score", "Wakeup",
};

// The kind the script layer makes (JXComponentScriptServices::install), tested there.
const std::string kScriptKind = "Script";

// Every kind gives its runtime class with initWithModel called.
TEST(ComponentFactoryTest, EachKindGivesItsRuntimeClassWithItsModel)
{
    for (const Case& c : runtimeKinds()) {
        const auto model = c.model();
        std::unique_ptr<JXComponent> component(createRuntimeComponent(model));
        ASSERT_NE(component, nullptr) << c.kind;
        EXPECT_TRUE(c.isRuntimeClass(component.get())) << c.kind;
        EXPECT_EQ(component->getModel(), model) << c.kind;
        // Only the physics component starts active.
        EXPECT_EQ(component->isActive(), dynamic_cast<JXComponentPhysics3D*>(component.get()) != nullptr) << c.kind;
    }
    // The input components' listeners are made autoreleased; without a frame nothing drains the pool.
    fw::AutoreleasePool::getInstance().clear();
}

TEST(ComponentFactoryTest, ModelsWithoutARuntimeKindGiveNull)
{
    auto* store = JXModelController::getInstance();
    for (const std::string& kind : kModelsWithoutARuntimeKind) {
        const auto model = modelCast<JXModelComponent>(store->getFactory("JXModelComponent" + kind)());
        ASSERT_TRUE(model) << kind;
        EXPECT_EQ(createRuntimeComponent(model), nullptr) << kind;
    }
    EXPECT_EQ(createRuntimeComponent(nullptr), nullptr);
}

// Every component model the player registers is a kind of the lists above, once: a new component
// model fails here until its kind is listed (JX_CONSTRUCTED_COMPONENT_KINDS) or it is said to
// have none.
TEST(ComponentFactoryTest, EveryRegisteredComponentModelIsListedOnce)
{
    std::multiset<std::string> listed{"JXModelComponent" + kScriptKind};
    for (const Case& c : runtimeKinds()) {
        listed.insert("JXModelComponent" + c.kind);
    }
    for (const std::string& kind : kModelsWithoutARuntimeKind) {
        listed.insert("JXModelComponent" + kind);
    }
    auto* store = JXModelController::getInstance();
    std::multiset<std::string> registered;
    for (const std::string& className : store->getRegistrationOrder()) {
        if (modelCast<JXModelComponent>(store->getFactory(className)())) {
            registered.insert(className);
        }
    }
    EXPECT_EQ(listed, registered);
}

// The places that tell readers how many kinds there are: the README's layout table counts those
// whose runtime classes are in engine/components (all but the two of the 3D physics).
TEST(ComponentFactoryTest, DocumentedKindCountsAreTheFactorysOwn)
{
#define JX_COUNT_KIND(Model) +1
    const std::size_t physics = 0 JX_PHYSICS_COMPONENT_KINDS(JX_COUNT_KIND);
#undef JX_COUNT_KIND
    const std::size_t all = runtimeKinds().size() + 1;  // and the script kind
    const struct {
        const char* path;
        const char* pattern;
        std::size_t count;
    } places[] = {
        {"README.md", "(\\d+) of the \\d+ kinds", all - physics},
        {"README.md", "\\d+ of the (\\d+) kinds", all},
        {"docs/what-works-now.md", "`createRuntimeComponent` for the (\\d+) kinds", all},
    };
    for (const auto& place : places) {
        const std::vector<std::size_t> figures = documented::figures(place.path, place.pattern);
        ASSERT_EQ(figures.size(), 1u) << place.path << " no longer says \"" << place.pattern << "\" once";
        EXPECT_EQ(figures[0], place.count) << place.path << ": \"" << place.pattern << "\"";
    }
}

// The 3D physics registers the makers of its two kinds at start-up: without them the factory makes
// nothing for those models and says why; registered again, they work.
TEST(ComponentFactoryTest, PhysicsKindsWithoutTheirMakerGiveNullAndSaySo)
{
    const Case cases[] = {JX_CASE(Physics3D, Physics3D), JX_CASE(Collision, Collision)};
    for (const Case& c : cases) {
        const auto model = c.model();
        std::string log;
        fw::setDebugOutputSink([&log](const std::string& line) { log += line + "\n"; });
        setComponentMaker(model->typeId(), nullptr);
        EXPECT_EQ(createRuntimeComponent(model), nullptr) << c.kind;
        fw::setDebugOutputSink(nullptr);
        JXPhysics3DServices::install();
        EXPECT_NE(log.find("[JXComponentFactory] no maker installed for JXModelComponent" + c.kind), std::string::npos)
            << log;
        std::unique_ptr<JXComponent> component(createRuntimeComponent(model));
        EXPECT_TRUE(c.isRuntimeClass(component.get())) << c.kind;
    }
}

} // namespace
