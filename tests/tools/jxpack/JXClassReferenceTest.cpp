// The class reference a game author reads (jxpack --classes, --describe), made from the
// registry, and the pack errors that point into it: the closest classes, the accepted choices,
// the form a value takes.
#include "JXAttributeChoices.h"
#include "JXAttributeStringList.h"
#include "JXBaseAttribute.h"
#include "JXClassReference.h"
#include "JXGamePacker.h"
#include "JXModel.h"
#include "JXModelController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

using nlohmann::json;

namespace {

// The attribute classes that hold no value and are no reference: the plain port and the
// particles object's emitter-list marker.
bool holdsNothing(const JXBaseAttribute& attribute)
{
    return std::string(attribute.className()) == "JXAttribute" || std::string(attribute.className()) == "JXAttributeParticlesEmitters";
}

std::string packError(const json& description)
{
    try {
        packGame(description, std::filesystem::temp_directory_path());
    } catch (const JXPackError& error) {
        return error.what();
    }
    return "(no error)";
}

}  // namespace

// Every registered class is listed and described; each of its attributes has a line with its
// form, and every attribute without a value of its own is a port or names the classes it takes.
TEST(ClassReference, EveryClassAndAttributeIsDescribed)
{
    JXModelController* store = JXModelController::getInstance();
    const std::vector<std::string> names = JXClassReference::classNames();
    EXPECT_EQ(names.size(), store->getRegisteredClassCount());
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string text = JXClassReference::describeClass(name);
        EXPECT_EQ(text.rfind(name + "\n", 0), 0u);
        EXPECT_NE(text.find("\nkeys of an entry: \"class\", \"id\", \"attributes\""), std::string::npos) << text;
        const std::shared_ptr<JXModel> model = store->getFactory(name)();
        for (const JXBaseAttribute* attribute : model->getAttributes()) {
            SCOPED_TRACE(attribute->getName());
            EXPECT_NE(text.find("\n  \"" + attribute->getName() + "\": "), std::string::npos) << text;
            const std::set<std::string> keys = JXClassReference::writtenKeys(*attribute, 0);
            const bool value = keys.count("value") || keys.count("enum") || keys.count("gradients");
            if (!value && attribute->getConnectionType() == JXBaseAttribute::kConnectionNone && !holdsNothing(*attribute)) {
                EXPECT_FALSE(JXClassReference::referenceTargets(*attribute).empty()) << attribute->className();
            }
            EXPECT_EQ(JXClassReference::attributeForm(*model, *attribute).rfind("no value", 0) == 0,
                      holdsNothing(*attribute) && attribute->getConnectionType() == JXBaseAttribute::kConnectionNone);
        }
    }
    store->clear();
    EXPECT_EQ(store->getModelCount(), 0u);
}

// A port that the game's load renames after the model's "Name" says so: its links are given
// under the name the author gives, never under the class's default name listed beside it.
TEST(ClassReference, PortsNamedAfterTheModelSaySo)
{
    const std::string note = "; it bears the model's \"Name\" as the game loads";
    for (const char* name : {"JXModelObjectButton", "JXModelObjectButtonControl", "JXModelObjectEventObserver"}) {
        SCOPED_TRACE(name);
        const std::string text = JXClassReference::describeClass(name);
        const std::size_t port = text.find("an output port (no value)");
        ASSERT_NE(port, std::string::npos) << text;
        const std::string line = text.substr(port, text.find('\n', port) - port);
        EXPECT_NE(line.find(note), std::string::npos) << text;
    }
    // A UI-button component's text names a control button.
    EXPECT_NE(JXClassReference::describeClass("JXModelComponentUIButton")
                  .find("\"UI Buttons\": a text: the \"Name\" of the control button (JXModelObjectButtonControl)"),
              std::string::npos);
    // Ports that keep their class's name are not marked.
    for (const char* name : {"JXModelComponentKeyButton", "JXModelScene", "JXModelScreenStart"}) {
        EXPECT_EQ(JXClassReference::describeClass(name).find(note), std::string::npos) << name;
    }
    JXModelController::getInstance()->clear();
}

// The choice table names text-list attributes that the classes have.
TEST(ClassReference, ChoicesNameAttributesOfTheirClasses)
{
    for (const JXAttributeChoices::TextEntry& entry : JXAttributeChoices::textEntries()) {
        SCOPED_TRACE(std::string(entry.className) + " " + entry.attribute);
        const JXModelController::Factory factory = JXModelController::getInstance()->getFactory(entry.className);
        ASSERT_TRUE(factory);
        const std::shared_ptr<JXModel> model = factory();
        const JXBaseAttribute* attribute = model->getAttribute(entry.attribute);
        ASSERT_NE(attribute, nullptr);
        EXPECT_NE(dynamic_cast<const JXAttributeStringList*>(attribute), nullptr);
        ASSERT_TRUE(JXAttributeChoices::of(*model, *attribute).has_value());
    }
}

// A class, a choice or a value a description gets wrong is one line that says what is right.
TEST(ClassReference, MistakesNameWhatIsAccepted)
{
    const std::pair<json, std::string> cases[] = {
        {{{"class", "JXModelCamra"}, {"id", 2}},
         "model 2: unknown class \"JXModelCamra\" (the closest: \"JXModelCamera\", "},
        // The closest names share the text's words before they share its letters, in any case.
        {{{"class", "JXModelLabel"}, {"id", 2}},
         "(the closest: \"JXModelEntityLabel\", \"JXModelObjectLabel\", \"JXModelComponentLabel\";"},
        {{{"class", "jxmodelimage"}, {"id", 2}}, "(the closest: \"JXModelObjectImage\", "},
        {{{"class", "JXModelButton"}, {"id", 2}}, "(the closest: \"JXModelObjectButton\", "},
        {{{"class", "JXModelCamera"}, {"id", 2}, {"attributes", {{"Projection", "kPerspectiv"}}}},
         "model 2 (JXModelCamera): attribute \"Projection\": \"kPerspectiv\" is not one of \"kPerspective\", \"kOrthogonal\""},
        // A body of a shape the player does not make would be no body at all.
        {{{"class", "JXModelComponentPhysics3D"}, {"id", 2}, {"attributes", {{"Collision Shape", "kBox"}}}},
         "attribute \"Collision Shape\": \"kBox\" is not one of \"kCubeShape\", \"kSphereShape\", \"kCylinderShape\", "
         "\"kCapsuleShape\", \"kMeshShape\", \"kHullShape\""},
        // An observer waits for one of the events the player raises; a misspelt one would never come.
        {{{"class", "JXModelObjectEventObserver"}, {"id", 2}, {"attributes", {{"Event Type", "kGameOverr"}}}},
         "attribute \"Event Type\": \"kGameOverr\" is not one of \"kRequestReview\", \"kGameOver\", "},
        // A power-up of a kind the player does not know has no effect of its kind.
        {{{"class", "JXModelAssetPowerup"}, {"id", 2}, {"attributes", {{"Powerup Type", "kPowerupCoins"}}}},
         "attribute \"Powerup Type\": \"kPowerupCoins\" is not one of \"kPowerupNone\", \"kPowerupCoin\", "},
        {{{"class", "JXModelGeneralSettings"}, {"id", 2}, {"attributes", {{"Orientation", "landscape"}}}},
         "attribute \"Orientation\": \"landscape\" is not one of \"kPortrait\" (0), \"kLandscape\" (1)"},
        {{{"class", "JXModelGeneralSettings"}, {"id", 2}, {"attributes", {{"Orientation", {{"enum", "kSideways"}}}}}},
         "attribute \"Orientation\": \"kSideways\" is not one of"},
        {{{"class", "JXModelGeneralSettings"}, {"id", 2}, {"attributes", {{"Orientation", true}}}},
         "attribute \"Orientation\": wrong value type (a name or number: \"kPortrait\" (0), \"kLandscape\" (1) is expected)"},
        {{{"class", "JXModelCamera"}, {"id", 2}, {"attributes", {{"Position", {1, 2}}}}},
         "attribute \"Position\": wrong value type ([x, y, z] is expected)"},
        // A label names its font by the font model's id in a text.
        {{{"class", "JXModelObjectLabel"}, {"id", 2}, {"attributes", {{"Font", 13}}}},
         "attribute \"Font\": wrong value type (a font model's id, written as a text (\"4\") is expected)"},
        {{{"class", "JXModelComponentLabel"}, {"id", 2}, {"attributes", {{"Font", 13}}}},
         "attribute \"Font\": wrong value type (a font model's id, written as a text"},
        {{{"class", "JXModelObjectImage"}, {"id", 2}, {"attributes", {{"Image", "hero"}}}},
         "attribute \"Image\": wrong value type (the id of a JXModelSpriteContainer model is expected)"},
        {{{"class", "JXModelObjectImage"}, {"id", 2}, {"attributes", {{"Image", 2}}}},
         "attribute \"Image\": takes no model 2 (a JXModelObjectImage): the id of a JXModelSpriteContainer model is expected"},
    };
    for (const auto& [entry, message] : cases) {
        SCOPED_TRACE(entry.dump());
        const std::string error = packError(json{{"models", json::array({entry})}});
        EXPECT_NE(error.find(message), std::string::npos) << error;
        EXPECT_EQ(JXModelController::getInstance()->getModelCount(), 0u);
    }
    // An enumeration's name packs as its number; the empty text and an open list's own text pass.
    const auto settings = [](const json& orientation) {
        return json{{"models", {{{"class", "JXModelGeneralSettings"}, {"id", 1}, {"attributes", {{"Orientation", orientation}}}}}}};
    };
    EXPECT_EQ(packGame(settings("kLandscape"), ".").dataFiles, packGame(settings(1), ".").dataFiles);
    EXPECT_EQ(packGame(settings({{"enum", "kLandscape"}}), ".").dataFiles, packGame(settings(1), ".").dataFiles);
    const json texts = json::parse(R"({ "models": [
        { "class": "JXModelCamera", "id": 2, "attributes": { "Projection": "" } },
        { "class": "JXModelEntityGround", "id": 3, "attributes": { "Ground Type": "kGrass" } } ] })");
    EXPECT_EQ(packGame(texts, ".").modelCount, 3u);
}

// A sound button mutes by its "Action", the music, the effects or both: each is accepted, and a
// misspelt one names them.
TEST(ClassReference, SoundButtonsTakeTheMuteActions)
{
    const auto button = [](const std::string& action) {
        return json{{"models", {{{"class", "JXModelObjectButtonSoundControl"}, {"id", 2}, {"attributes", {{"Action", action}}}}}}};
    };
    for (const char* action : {"kMuteAllSound", "kMuteSoundEffects", "kMuteBackgroundMusic"}) {
        SCOPED_TRACE(action);
        EXPECT_EQ(packError(button(action)), "(no error)");
    }
    const std::string error = packError(button("kMuteMusic"));
    EXPECT_NE(error.find("\"kMuteMusic\" is not one of \"kMuteAllSound\", \"kMuteSoundEffects\", \"kMuteBackgroundMusic\""),
              std::string::npos)
        << error;
    EXPECT_NE(JXClassReference::describeClass("JXModelObjectButtonSoundControl").find("\"kMuteBackgroundMusic\""), std::string::npos);
    // The lock button's ways to be bought, and what an unlocker's "Object" names, are listed.
    EXPECT_NE(JXClassReference::describeClass("JXModelObjectLockButton")
                  .find("\"Unlock\": a text, such as \"kInGameCurrency\", \"kInAppPurchase\""),
              std::string::npos);
    EXPECT_NE(JXClassReference::describeClass("JXModelObjectUnlocker")
                  .find("\"Object\": a text: the \"Name\" of the lock button (JXModelObjectLockButton"),
              std::string::npos);
    JXModelController::getInstance()->clear();
}

#ifdef JX_PACK_EXECUTABLE
// The command line prints the reference on standard output, and an unknown class as one error.
TEST(ClassReference, CommandLine)
{
    const std::filesystem::path out = std::filesystem::temp_directory_path() / ("jx_reference_" + std::to_string(::getpid()));
    auto run = [&](const std::string& arguments) {
        const std::string command = std::string(JX_PACK_EXECUTABLE) + " " + arguments + " >" + out.string() + " 2>&1";
        const int status = std::system(command.c_str());
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        return std::make_pair(WIFEXITED(status) ? WEXITSTATUS(status) : -1, text.str());
    };
    const auto [classesStatus, classes] = run("--classes");
    EXPECT_EQ(classesStatus, 0);
    EXPECT_EQ(std::count(classes.begin(), classes.end(), '\n'), static_cast<long>(JXModelController::getInstance()->getRegisteredClassCount()));
    EXPECT_NE(classes.find("\nJXModelCamera\n"), std::string::npos);
    const auto [describeStatus, camera] = run("--describe JXModelCamera");
    EXPECT_EQ(describeStatus, 0);
    EXPECT_NE(camera.find("\"Projection\": a text, one of \"kPerspective\", \"kOrthogonal\"; default \"\""), std::string::npos) << camera;
    EXPECT_NE(camera.find("\"Field Of View\": a number; default 60"), std::string::npos) << camera;
    const auto [unknownStatus, unknown] = run("--describe JXModelCamra");
    EXPECT_EQ(unknownStatus, 1);
    EXPECT_EQ(unknown.rfind("jxpack: unknown class \"JXModelCamra\" (the closest: \"JXModelCamera\"", 0), 0u) << unknown;
    const auto [helpStatus, help] = run("--help");
    EXPECT_EQ(helpStatus, 0);
    std::string flat = help;
    std::replace(flat.begin(), flat.end(), '\n', ' ');
    for (const char* word : {"--classes", "--describe CLASS", "closest known ones", "accepted ones", "the form",
                             // The warnings on a 3D scene's logic.
                             "a 3D body or sensor without a shape", "a joint that joins nothing",
                             "a UI-button component that no control button presses",
                             "an event component whose \"Menu Jump\" opens nothing",
                             "\"Object Type\" is left empty", "an entity's override that the player changes nothing by"}) {
        EXPECT_NE(flat.find(word), std::string::npos) << word;
    }
    std::filesystem::remove(out);
}
#endif
