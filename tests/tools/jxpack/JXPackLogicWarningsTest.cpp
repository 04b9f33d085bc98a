// The packer's warnings on a 3D scene's logic that the player plays silently wrong: a body without
// a shape, a joint that joins nothing, a UI-button component no control button presses, an event
// component whose "Menu Jump" opens nothing, a keyframe-animation component that plays nothing,
// a script held by a UI screen, a scene without a camera, a scene without a light.
#include "JXGamePacker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using nlohmann::json;

namespace {

// A scene seen through its camera and lit by its sun, whose hinge joins a static and a dynamic box, whose HUD's control button "Jump" presses
// the static box's UI-button component, which makes its event component leave for the menu and its
// keyframe-animation component play on its sub-scene.
json logicGame()
{
    return json::parse(R"({ "models": [
        { "class": "JXModelGeneralSettings", "id": 1, "attributes": { "Orientation": "kLandscape", "Design Size": [1136, 640] } },
        { "class": "JXModelScreenStart", "id": 10, "links": { "Load": [ { "model": 20, "attribute": "Load" } ] } },
        { "class": "JXModelScene", "id": 20, "children": [21, 22, 23, 24, 25], "navAttrs": { "43": "leave" },
          "links": { "UI": [ { "model": 30, "attribute": "Load" } ], "jx-nav_leave": [ { "model": 60, "attribute": "Load" } ] } },
        { "class": "JXModelEntityAsset", "id": 21, "attributes": { "Asset": 40 } },
        { "class": "JXModelEntityAsset", "id": 22, "attributes": { "Asset": 50, "Position": [1, 0, 0] } },
        { "class": "JXModelEntityLinker", "id": 23,
          "attributes": { "Entity A": 21, "Entity B": 22, "Type": "kHinge", "Hinge Axis": "kZ" } },
        { "class": "JXModelCamera", "id": 24, "attributes": { "Projection": "kPerspective", "Position": [0, 2, 6] } },
        { "class": "JXModelLightSun", "id": 25 },
        { "class": "JXModelScreen", "id": 30, "children": [31] },
        { "class": "JXModelObjectButtonControl", "id": 31, "attributes": { "Name": "Jump", "Action": "kInputControllerActionButton" } },
        { "class": "JXModelAssetUnitActor", "id": 40, "children": [41, 42, 43, 44, 45], "attributes": { "Name": "anchor" } },
        { "class": "JXModelComponentPhysics3D", "id": 41,
          "attributes": { "Object Type": "kStatic", "Collision Shape": "kCubeShape" } },
        { "class": "JXModelComponentUIButton", "id": 42, "attributes": { "UI Buttons": "Jump" },
          "links": { "Pressed": [ { "model": 43, "attribute": "Menu Jump" }, { "model": 45, "attribute": "Play" } ] } },
        { "class": "JXModelComponentEvent", "id": 43, "attributes": { "Name": "leave" } },
        { "class": "JXModelComponentSubScene", "id": 44, "attributes": { "Scene": 70 } },
        { "class": "JXModelComponentKeyframeAnimation", "id": 45, "attributes": { "Animation": 71 },
          "links": { "Self": [ { "model": 44, "attribute": "Animation" } ] } },
        { "class": "JXModelAssetUnitActor", "id": 50, "children": [51, 52], "attributes": { "Name": "box" } },
        { "class": "JXModelComponentPhysics3D", "id": 51,
          "attributes": { "Object Type": "kDynamic", "Collision Shape": "kCubeShape" } },
        { "class": "JXModelComponentAnimation3D", "id": 52, "attributes": { "Material": "kDefault" } },
        { "class": "JXModelScreen", "id": 60 },
        { "class": "JXModelSubScene", "id": 70 },
        { "class": "JXModelKeyframeAnimation", "id": 71 } ] })");
}

// The game with the entries of the given ids merged with their patches (RFC 7386: null removes).
json logicGameWith(const json& patches)
{
    json game = logicGame();
    for (json& entry : game["models"]) {
        const std::string id = std::to_string(entry["id"].get<int>());
        if (patches.contains(id)) {
            entry.merge_patch(patches[id]);
        }
    }
    return game;
}

}  // namespace

TEST(PackLogicWarnings, EachMistakeIsOneLineAndTheRightGameHasNone)
{
    struct Case {
        const char* patches;
        std::vector<std::string> warnings;
    };
    const std::string joint = "model 23 (JXModelEntityLinker): the player makes no joint of it, as ";
    const std::string bodies = ": give both ends' assets a physics component with an \"Object Type\" and a \"Collision Shape\"";
    const std::string uiButton = "model 42 (JXModelComponentUIButton): its \"UI Buttons\" ";
    const std::string noControl = ", and no control button (JXModelObjectButtonControl) of the game is named so: nothing "
                                  "presses it: give the \"Name\" of a control button of a UI screen (\"Jump\"), or "
                                  "\"kScreen\" for touches of the screen";
    const std::string noPort = "model 43 (JXModelComponentEvent): its \"Menu Jump\" is linked, and no screen or 3D scene "
                               "gives it a navigation port, so it opens nothing: give its scene \"navAttrs\": { \"43\": "
                               "\"leave\" } and link the scene's port \"jx-nav_leave\" to the screen to open";
    const std::string played = "model 45 (JXModelComponentKeyframeAnimation): its \"Play\" is linked";
    const std::string noAnimation = ", and its \"Animation\" names no keyframe animation, so the player plays nothing: "
                                    "give the id of a keyframe animation (JXModelKeyframeAnimation)";
    const std::string noTarget = ", and its \"Self\" links to no sub-scene component's \"Animation\", so the player "
                                 "plays its animation on nothing: link \"Self\" to the \"Animation\" of a sub-scene "
                                 "component (JXModelComponentSubScene) of its entity";
    const std::string noCamera = "model 20 (JXModelScene): it has no camera, and the player shows it from a default "
                                 "view, ";
    const std::string addCamera = ": give it a JXModelCamera among its \"children\"";
    const std::string noSun = "model 20 (JXModelScene): it has no sun, nor any other light, so the player draws black "
                              "what it shades by the lights (";
    const std::string mesh = "model 52 (JXModelComponentAnimation3D), a mesh of \"Material\" \"kDefault\"";
    const std::string addSun = "): give it a JXModelLightSun among its \"children\"";
    const Case cases[] = {
        {R"({})", {}},
        // The scene shows itself through the first camera below it, wherever it sits; a camera
        // that no scene holds shows nothing.
        {R"({ "20": { "children": [21, 22, 23, 25] } })",
         {noCamera + "in perspective from (0, 6, 8) turned 30 degrees down, towards -z" + addCamera +
          " (no scene holds model 24 (JXModelCamera))"}},
        {R"({ "20": { "children": [21, 22, 23, 25], "attributes": { "2D Mode": true } } })",
         {noCamera + "orthographic from (0, 0, 10) towards -z" + addCamera + " (no scene holds model 24 (JXModelCamera))"}},
        {R"({ "20": { "children": [21, 22, 23, 25] }, "22": { "children": [24] } })", {}},
        // Without a sun nor any other light, what the scene shades by the lights is drawn black; a
        // sun below an entity lights it too (one that no scene holds, as an asset's child, lights
        // nothing), a point or spot light may reach it, and a scene that shades nothing (or only
        // what glows by its "Incandescence") is dark by design.
        {R"({ "20": { "children": [21, 22, 23, 24] } })", {noSun + mesh + addSun + " (no scene holds model 25 (JXModelLightSun))"}},
        {R"({ "25": { "class": "JXModelEntityGround" } })", {noSun + mesh + " and 1 more" + addSun}},
        {R"({ "25": { "class": "JXModelEntityGround" }, "52": { "attributes": { "Material": null } } })",
         {noSun + "model 25 (JXModelEntityGround), the ground" + addSun}},
        {R"({ "20": { "children": [21, 22, 23, 24] }, "22": { "children": [25] } })", {}},
        {R"({ "20": { "children": [21, 22, 23, 24] }, "50": { "children": [51, 52, 25] } })",
         {noSun + mesh + addSun + " (no scene holds model 25 (JXModelLightSun))"}},
        {R"({ "25": { "class": "JXModelEntityPointLight" } })", {}},
        {R"({ "25": { "class": "JXModelEntitySpotLight" } })", {}},
        {R"({ "20": { "children": [21, 22, 23, 24] }, "52": { "attributes": { "Material": null } } })", {}},
        {R"({ "20": { "children": [21, 22, 23, 24] }, "52": { "attributes": { "Incandescence": 1 } } })", {}},
        // Joints: a type, a hinge's axis, two ends, a body at each.
        {R"({ "23": { "attributes": { "Type": null } } })", {joint + "its \"Type\" is left empty: give \"kPoint\", \"kHinge\" or \"kFixed\""}},
        {R"({ "23": { "attributes": { "Hinge Axis": null } } })",
         {joint + "a hinge turns about its \"Hinge Axis\", which is left empty: give \"kX\", \"kY\" or \"kZ\""}},
        {R"({ "23": { "attributes": { "Type": "kPoint", "Hinge Axis": null } } })", {}},
        {R"({ "23": { "attributes": { "Type": "kFixed" } } })", {}},
        {R"({ "23": { "attributes": { "Entity B": null } } })",
         {joint + "its \"Entity B\" names no entity: give the ids of the two entities (JXModelEntityAsset) it joins"}},
        {R"({ "23": { "attributes": { "Entity B": 21 } } })",
         {joint + "\"Entity A\" and \"Entity B\" are one entity, model 21 (JXModelEntityAsset): give two entities"}},
        {R"({ "50": { "children": [] } })", {joint + "model 22 (JXModelEntityAsset) has no physics component (JXModelComponentPhysics3D), so no body" + bodies}},
        {R"({ "51": { "attributes": { "Object Type": "kNone" } } })",
         {joint + "model 22 (JXModelEntityAsset)'s physics component, model 51 (JXModelComponentPhysics3D), has the "
                  "\"Object Type\" \"kNone\", so no body" + bodies}},
        // A body takes the shape its "Collision Shape" names, a mesh or hull one of its mesh.
        {R"({ "51": { "attributes": { "Collision Shape": null } } })",
         {"model 51 (JXModelComponentPhysics3D): it has no \"Collision Shape\", and the player makes no body of it: give "
          "one of \"kCubeShape\", \"kSphereShape\", \"kCylinderShape\", \"kCapsuleShape\", \"kMeshShape\", \"kHullShape\""}},
        {R"({ "51": { "attributes": { "Collision Shape": "kHullShape" } } })",
         {"model 51 (JXModelComponentPhysics3D): its \"Collision Shape\" \"kHullShape\" is made of its \"Collision "
          "Mesh\", which it does not give, and the player makes no body of it: give the id of a mesh (JXModelMesh)"}},
        // An entity's override of "Object Type" is what its body takes, either way.
        {R"({ "51": { "attributes": { "Object Type": "kNone" } },
              "22": { "overrides": [ { "name": "Object Type", "className": "JXAttributeStringList" } ],
                      "attributes": { "Object Type": "kDynamic" } } })",
         {}},
        {R"({ "22": { "overrides": [ { "name": "Object Type", "className": "JXAttributeStringList" } ],
                      "attributes": { "Object Type": "kNone" } } })",
         {joint + "model 22 (JXModelEntityAsset) overrides the \"Object Type\" of its physics component, model 51 "
                  "(JXModelComponentPhysics3D), with \"kNone\", so no body" + bodies}},
        // The entity's own physics component gives it its body as well.
        {R"({ "50": { "children": [] }, "22": { "children": [51] } })", {}},
        // UI-button components: the name of a control button (a plain button is none), after a
        // designation's dash or alone, or the screen's touches.
        {R"({ "42": { "attributes": { "UI Buttons": "jump" } } })", {uiButton + "\"jump\"" + noControl}},
        {R"({ "42": { "attributes": { "UI Buttons": "Game-Jumpp" } } })", {uiButton + "\"Game-Jumpp\" names \"Jumpp\"" + noControl}},
        {R"({ "42": { "attributes": { "UI Buttons": null } } })", {uiButton + "is left empty" + noControl}},
        {R"({ "31": { "class": "JXModelObjectButton" } })",
         {"model 42 (JXModelComponentUIButton): its \"UI Buttons\" \"Jump\", and no control button "
          "(JXModelObjectButtonControl) of the game is named so: nothing presses it: give the \"Name\" of a control "
          "button of a UI screen, or \"kScreen\" for touches of the screen"}},
        {R"({ "42": { "attributes": { "UI Buttons": "Game-Jump" } } })", {}},
        // A control button presses components only with "Action" "kInputControllerActionButton".
        {R"({ "31": { "attributes": { "Action": null } } })",
         {"model 42 (JXModelComponentUIButton): its \"UI Buttons\" \"Jump\" names model 31 (JXModelObjectButtonControl), "
          "whose \"Action\" is not \"kInputControllerActionButton\", and nothing presses it: give the button that "
          "\"Action\""}},
        {R"({ "42": { "attributes": { "UI Buttons": "kScreen" } } })", {}},
        // A component nothing is linked to is not warned of: it may be a script's to read.
        {R"({ "42": { "attributes": { "UI Buttons": "Run" }, "links": null } })", {}},
        // Event components: a navigation port with a link, given to an event component.
        {R"({ "20": { "navAttrs": null, "links": { "jx-nav_leave": null } } })", {noPort}},
        {R"({ "20": { "links": { "jx-nav_leave": null } } })",
         {"model 43 (JXModelComponentEvent): its \"Menu Jump\" is linked, and its navigation port \"jx-nav_leave\" of "
          "model 20 (JXModelScene) links nowhere, so it opens nothing: link that port to the screen to open"}},
        {R"({ "20": { "navAttrs": { "43": null, "42": "leave" } } })",
         {"model 20 (JXModelScene): \"navAttrs\" gives model 42 (JXModelComponentUIButton) the navigation port "
          "\"jx-nav_leave\", and only an event component (JXModelComponentEvent) leaves by one: name an event "
          "component's id",
          noPort}},
        {R"({ "42": { "links": null }, "20": { "navAttrs": null, "links": { "jx-nav_leave": null } } })", {}},
        // A body's "Object Type" left empty is a static body to the player.
        {R"({ "51": { "attributes": { "Object Type": null } } })",
         {"model 51 (JXModelComponentPhysics3D): its \"Object Type\" is left empty, and the player makes a static body "
          "of it: give \"kStatic\", \"kDynamic\", \"kKinematic\" or \"kNone\" (no body)"}},
        // Overrides: named after the component and attribute they replace, of its class, and of an
        // attribute the component reads through its table.
        {R"({ "22": { "overrides": [ { "name": "jx_52_Texture Scale", "className": "JXAttributePoint" } ],
                      "attributes": { "jx_52_Texture Scale": [2, 2] } } })", {}},
        {R"({ "22": { "overrides": [ { "name": "Color", "className": "JXAttributeColor" } ],
                      "attributes": { "Color": [0, 0, 255, 255] } } })",
         {"model 22 (JXModelEntityAsset): its override \"Color\" changes nothing: the player reads a mesh "
          "component's \"Color\" from the component itself, and only its \"Mesh\", \"Texture\", \"Texture "
          "Scale\" and \"Texture Offset\" as an instance overrides them"}},
        // A plain name reaches every component of the instance with an attribute of that name.
        {R"({ "22": { "overrides": [ { "name": "Texture Scale", "className": "JXAttributePoint" } ],
                      "attributes": { "Texture Scale": [2, 2] } } })", {}},
        {R"({ "22": { "overrides": [ { "name": "Colour", "className": "JXAttributeColor" } ],
                      "attributes": { "Colour": [0, 0, 255, 255] } } })",
         {"model 22 (JXModelEntityAsset): its override \"Colour\" names no attribute of a component of its asset, "
          "and the player changes nothing by it: name it after the attribute, or \"jx_\" + the component's id + "
          "\"_\" + the attribute's name for that component alone, and give its value under that name"}},
        // Records the player makes no override of: a name the entity has, a class it does not make.
        {R"({ "22": { "overrides": [ { "name": "Position", "className": "JXAttributeVector3D" },
                                     { "name": "jx_52_Texture", "className": "JXAttributeSprit" } ] } })",
         {"model 22 (JXModelEntityAsset): \"overrides\": \"Position\": the entity has an attribute of that name of its "
          "own, so the player makes no override of it: an override is named \"jx_\" + the component's id + \"_\" + "
          "the attribute's name",
          "model 22 (JXModelEntityAsset): \"overrides\": \"jx_52_Texture\": \"JXAttributeSprit\" is not an attribute "
          "class the player makes (such as \"JXAttributeColor\", \"JXAttributeFloat\", \"JXAttributeSprite\"), so "
          "the player makes no override of it"}},
        {R"({ "22": { "overrides": [ { "name": "jx_41_Mass", "className": "JXAttributeFloat" } ] } })",
         {"model 22 (JXModelEntityAsset): its override \"jx_41_Mass\" names no attribute of a component of its "
          "asset, and the player changes nothing by it: name it after the attribute, or \"jx_\" + the component's "
          "id + \"_\" + the attribute's name for that component alone, and give its value under that name"}},
        {R"({ "22": { "overrides": [ { "name": "jx_52_Texture Scale", "className": "JXAttributeFloat" } ] } })",
         {"model 22 (JXModelEntityAsset): its override \"jx_52_Texture Scale\" is a JXAttributeFloat, and "
          "\"Texture Scale\" of model 52 (JXModelComponentAnimation3D) a JXAttributePoint: the player reads nothing "
          "of it: give \"className\": \"JXAttributePoint\""}},
        {R"({ "22": { "overrides": [ { "name": "jx_52_Color", "className": "JXAttributeColor" } ],
                      "attributes": { "jx_52_Color": [0, 0, 255, 255] } } })",
         {"model 22 (JXModelEntityAsset): its override \"jx_52_Color\" changes nothing: the player reads a mesh "
          "component's \"Color\" from the component itself, and only its \"Mesh\", \"Texture\", \"Texture "
          "Scale\" and \"Texture Offset\" as an instance overrides them"}},
        // Keyframe-animation components that are played: an animation, and a link from "Self" to
        // the "Animation" of a sub-scene component that shows a sub-scene.
        {R"({ "45": { "attributes": { "Animation": null } } })", {played + noAnimation}},
        {R"({ "45": { "links": null } })", {played + noTarget}},
        {R"({ "45": { "links": { "Self": [ { "model": 44, "attribute": "Enabled" } ] } } })", {played + noTarget}},
        {R"({ "44": { "attributes": { "Scene": null } } })",
         {played + ", and the sub-scene component its \"Self\" links to, model 44 (JXModelComponentSubScene), has no "
                   "\"Scene\", so the player plays nothing: give it the id of a sub-scene (JXModelSubScene)"}},
        {R"({ "42": { "links": { "Pressed": [ { "model": 43, "attribute": "Menu Jump" } ] } },
              "45": { "attributes": { "Animation": null, "Play": true }, "links": null } })",
         {"model 45 (JXModelComponentKeyframeAnimation): it plays at start (its \"Play\" is true)" + noAnimation,
          "model 45 (JXModelComponentKeyframeAnimation): it plays at start (its \"Play\" is true)" + noTarget}},
        // One that nothing plays may be a script's handle on its animation (animation()).
        {R"({ "42": { "links": { "Pressed": [ { "model": 43, "attribute": "Menu Jump" } ] } },
              "45": { "attributes": { "Animation": null }, "links": null } })",
         {}},
        // A sub-scene component of another entity is the link warning's business alone.
        {R"({ "40": { "children": [41, 42, 43, 45] }, "50": { "children": [51, 52, 44] } })",
         {"model 45 (JXModelComponentKeyframeAnimation): its \"Self\" links to \"Animation\" of model 44 "
          "(JXModelComponentSubScene), a component of model 50 (JXModelAssetUnitActor), while it is one of model 40 "
          "(JXModelAssetUnitActor), and the player delivers a signal only among the components of one entity (its "
          "asset's and its own) or of one 3D scene: it never arrives: link components that one entity or scene holds "
          "(another entity is reached by starting one of its brain events)"}},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.patches);
        std::vector<std::string> warnings;
        try {
            warnings = packGame(logicGameWith(json::parse(item.patches)), ".").warnings;
        } catch (const JXPackError& error) {
            ADD_FAILURE() << error.what();
            continue;
        }
        std::vector<std::string> logic;
        for (const std::string& warning : warnings) {
            // The game's screens reached and its unused menu are the other warnings' business.
            if (warning.find("no link leads to it") == std::string::npos) {
                logic.push_back(warning);
            }
        }
        EXPECT_EQ(logic, item.warnings);
    }
}

// A script held by a UI screen never runs; one held by the 3D scene does.
TEST(PackLogicWarnings, AScriptHeldByAUiScreenIsNamed)
{
    json game = logicGame();
    for (json& entry : game["models"]) {
        if (entry["id"] == 30) {
            entry["children"].push_back(32);
        } else if (entry["id"] == 20) {
            entry["children"].push_back(33);
        }
    }
    game["models"].push_back(json::parse(
        R"({ "class": "JXModelComponentScript", "id": 32, "attributes": { "Name": "menu logic" }, "script": "function update(dt) {}" })"));
    game["models"].push_back(json::parse(
        R"({ "class": "JXModelComponentScript", "id": 33, "attributes": { "Name": "scene logic" }, "script": "function update(dt) {}" })"));
    std::vector<std::string> named;
    for (const std::string& warning : packGame(game, ".").warnings) {
        if (warning.find("a UI screen runs no components") != std::string::npos) {
            named.push_back(warning);
        }
    }
    EXPECT_EQ(named, (std::vector<std::string>{
                         "model 32 (JXModelComponentScript): it is held by model 30 (JXModelScreen), a UI screen, and a "
                         "UI screen runs no components: the player never runs the script: give it to a 3D scene "
                         "(JXModelScene) or to the asset of an entity or object"}));
}

// A component script that does not compile is named by its line and the engine's message: the
// player runs none of it. One that compiles is not, whatever it does when it runs, but for a brace
// that closes the player's wrapper.
TEST(PackLogicWarnings, AScriptThatDoesNotCompileIsNamedByItsLine)
{
    const std::string head = "model 53 (JXModelComponentScript): its \"script\" does not compile (";
    const std::string tail = "), and the player runs none of it: mend the script";
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"function update(dt) {\n    var x = ;\n}\n", {head + "line 2: expected expression, got ';'" + tail}},
        // An error at its end names its last line, as the player does, whatever ends its lines
        // (the engine's line ends: LF, CR LF, CR), with the engine's message about its own text.
        {"function update(dt) {\n    log(dt);\n", {head + "line 2: missing } after function body" + tail}},
        {"var a = 1;\rvar b = 2;\rvar c = (a +\r", {head + "line 3: expected expression, got end of script" + tail}},
        {"var a = 1;\r\n/* not closed", {head + "line 2: unterminated comment" + tail}},
        {"var a = 1;\rvar = 2;\rvar b;", {head + "line 2: missing variable name" + tail}},
        {"var a = 1;\n}\nvar b;", {head + "line 2: the script has a } that closes no { of its own" + tail}},
        {"var a = 1;\r}\rreturn 5;\r", {head + "line 2: the script has a } that closes no { of its own" + tail}},
        {"var a = 1;\n\n}\n\n}\nvar b;\n", {head + "line 3: the script has a } that closes no { of its own" + tail}},
        {"function f() {\n} }\n// }\n}\n", {head + "line 2: the script has a } that closes no { of its own" + tail}},
        // Such a brace before a function the script leaves open compiles, the player's text in that
        // function: the player runs the script up to the brace, and none of its hooks.
        {"var a = 1;\n} function update(dt) {\n",
         {"model 53 (JXModelComponentScript): line 2 of its \"script\" has a } that closes no { of its own, and the "
          "player runs the script up to it and none of its hooks: mend the script"}},
        // Its functions are declared in the player's wrapper: a "return" at its top compiles.
        {"function update(dt) {\n    missing.call();\n}\nreturn;\n", {}},
    };
    for (const auto& [script, warnings] : cases) {
        SCOPED_TRACE(script);
        json game = logicGame();
        for (json& entry : game["models"]) {
            if (entry["id"] == 50) {
                entry["children"].push_back(53);
            }
        }
        game["models"].push_back({{"class", "JXModelComponentScript"}, {"id", 53}, {"script", script}});
        std::vector<std::string> named;
        for (const std::string& warning : packGame(game, ".").warnings) {
            if (warning.find("does not compile") != std::string::npos || warning.find("closes no {") != std::string::npos) {
                named.push_back(warning);
            }
        }
        EXPECT_EQ(named, warnings);
    }
}
