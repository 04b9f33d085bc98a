// The player's script context: its script classes are on the global object, in their order,
// before the start-up scripts run.
#include "fixtures/ScriptTestSupport.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The game's script classes in the order the global object receives them.
const char* const kClassNames[] = {
    "Component", "Entity", "Scene", "ComponentScript", "Mat4", "Quaternion", "ComponentPhysics3D", "Model3D",
    "ComponentLabel", "ComponentTrail", "ComponentCollision", "Node", "Camera", "ScenePath", "Animation",
    "AnimationModel", "System", "Ads", "Button", "Image", "Ui", "Linker", "Physics World", "Mesh Model",
    "AnimationComponent", "Asset Model", "Label", "Sun", "Point Light", "Spot Light", "Input",
    "Keyframe Animation Model", "Keyframe Animation", "Sub Scene", "ComponentSound", "LevelSector", "SpriteModel",
    "TileSheetModel", "PerlinNoise", "SoundModel", "BackgroundMusic", "EntityModel",
};

std::string readFile(const std::filesystem::path& path)
{
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

class ScriptContextTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        usePlayerContext = true;
    }
    // A script array literal of the class names.
    static std::string nameList()
    {
        std::string list = "[";
        for (const char* name : kClassNames) {
            list += std::string(list.size() > 1 ? "," : "") + "\"" + name + "\"";
        }
        return list + "]";
    }
};

TEST_F(ScriptContextTest, TheClassesAreOnTheGlobalInTheirOrderBeforeInitJsRuns)
{
    useDemoScripts();
    const auto demoInit = std::filesystem::path(JX_TEST_SOURCE_DIR) / "data/scripts/init.js";
    writeScript("init.js", readFile(demoInit) +
                               "\nvar seenByInit = " + nameList() +
                               ".filter(function (n) { return typeof globalThis[n] !== 'function'; });\n");
    makeContext();
    EXPECT_EQ(json("seenByInit"), "[]");
    const std::string names = nameList();
    EXPECT_EQ(json("Object.getOwnPropertyNames(globalThis).filter(function (n) { return " + names +
                   ".indexOf(n) >= 0; })"),
              names);
    EXPECT_EQ(json(names + ".filter(function (n) { return typeof globalThis[n].prototype !== 'object'; })"), "[]");
}

// Three classes make objects of their own; the others construct nothing.
TEST_F(ScriptContextTest, OnlyTheConstructibleClassesConstructObjects)
{
    const struct {
        const char* expression;
        const char* outcome;
    } cases[] = {
        {"new ComponentScript() instanceof ComponentScript", "true"},
        {"new Mat4() instanceof Mat4", "true"},
        {"new Quaternion() instanceof Quaternion", "true"},
        {"new Entity() instanceof Entity", "false"},
        {"typeof new globalThis['Physics World']()", "\"undefined\""},
        {"new Animation() instanceof Animation", "true"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        EXPECT_EQ(outcome(c.expression), c.outcome);
    }
}

// A game script may replace a class on the global: what it breaks is its own.
TEST_F(ScriptContextTest, AScriptReplacingAClassConstructorIsHarmless)
{
    EXPECT_TRUE(context().evaluate("ComponentScript = function () { return {}; }; Mat4 = 5;"));
    EXPECT_EQ(outcome("new Quaternion() instanceof Quaternion"), "true");
}

}  // namespace

namespace {

// A start-up script whose top level a call ends without an error (entity() of a component of no
// entity) stops the game as an error does, and its line says where, as the line of a component
// script's top level does; the game's constructors are not there to fetch.
TEST_F(ScriptContextTest, AStartUpScriptEndedWithoutAnErrorNamesWhere)
{
    useDemoScripts();
    writeScript("Event.js", "var ready = 1;\nnew ComponentScript().entity();\nvar after = 2;\n");
    logLines.clear();
    EXPECT_THROW(makeContext(), std::runtime_error);
    EXPECT_EQ(logLines, std::vector<std::string>{"JXScriptRuntime::errorHandler - JS error: " +
                                                 (scriptFolder() / "Event.js").string() +
                                                 ":2: the script's top level ended there without an error"});
}

}  // namespace
