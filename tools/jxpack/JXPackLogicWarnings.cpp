#include "JXPackLogicWarnings.h"

#include "JXAttributeBool.h"
#include "JXAttributeFloat.h"
#include "JXAttributeMesh.h"
#include "JXAttributeStringList.h"
#include "JXBaseAttribute.h"
#include "JXBaseModelScene.h"
#include "JXBaseModelScreen.h"
#include "JXBaseModelScreenScene.h"
#include "JXComponentUIButton.h"
#include "JXGamePacker.h"
#include "JXModelCamera.h"
#include "JXModelComponentAnimation3D.h"
#include "JXModelComponentScript.h"
#include "JXModelComponentCollision.h"
#include "JXModelComponentEvent.h"
#include "JXModelComponentKeyframeAnimation.h"
#include "JXModelComponentPhysics3D.h"
#include "JXModelComponentSubScene.h"
#include "JXModelComponentUIButton.h"
#include "JXModelEntityAsset.h"
#include "JXModelEntityGround.h"
#include "JXModelEntityLinker.h"
#include "JXModelEntityPointLight.h"
#include "JXModelEntitySpotLight.h"
#include "JXModelLevelPath.h"
#include "JXModelLightSun.h"
#include "JXModelObjectButtonControl.h"
#include "JXModelScene.h"
#include "JXModelScreen.h"
#include "JXModelSubScene.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <set>
#include <utility>

namespace {

std::string logicTextOf(const JXModel& model, const char* attribute)
{
    const auto* text = dynamic_cast<const JXAttributeStringList*>(model.getAttribute(attribute));
    return text ? text->getValue() : std::string();
}

// Whether the model's port of that name has a link.
bool logicPortLinked(const JXModel& component, const char* port)
{
    const JXBaseAttribute* attribute = component.getAttribute(port);
    return attribute && !attribute->getLinks().empty();
}

// The physics component of the entity: its asset's (nested ones included), then its own, the first
// the player's entity finds; null without one.
const JXModel* logicBodyComponentOf(const JXModel& model)
{
    for (const auto& component : model.getComponents()) {
        if (modelCastExact<JXModelComponentPhysics3D>(std::shared_ptr<JXModel>(component))) {
            return component.get();
        }
        if (const JXModel* nested = logicBodyComponentOf(*component)) {
            return nested;
        }
    }
    return nullptr;
}

// The text attribute of the component model as the entity's components read it: the entity's
// override of it (named for that component, else for any), else the model's own; and whether it is
// the entity's override.
std::pair<std::string, bool> logicTextFor(const JXModelEntityAsset& entity, const JXModel& component,
                                          const char* attribute)
{
    const std::string scoped = makeModelScopedKey(component, attribute);
    const JXAttributeStringList* plain = nullptr;
    for (const JXBaseAttribute* override : entity.getOverrides()) {
        const auto* text = dynamic_cast<const JXAttributeStringList*>(override);
        if (text && override->getName() == scoped) {
            return {text->getValue(), true};
        }
        if (text && override->getName() == attribute) {
            plain = text;
        }
    }
    return plain ? std::pair{plain->getValue(), true} : std::pair{logicTextOf(component, attribute), false};
}

// Why the player gives the joint's end no body, or empty when it has one.
std::string logicEndWithoutBody(const JXModelEntityAsset& entity)
{
    const JXModel* physics = nullptr;
    if (const std::shared_ptr<JXModelAsset> asset = entity.getAsset()) {
        physics = logicBodyComponentOf(*asset);
    }
    if (!physics) {
        physics = logicBodyComponentOf(entity);
    }
    if (!physics) {
        return describeModel(entity) + " has no physics component (JXModelComponentPhysics3D), so no body";
    }
    if (const auto [type, overridden] = logicTextFor(entity, *physics, "Object Type"); type == "kNone") {
        return describeModel(entity) + (overridden ? " overrides the \"Object Type\" of its physics component, " +
                                                         describeModel(*physics) + ", with \"kNone\", so no body"
                                                   : "'s physics component, " + describeModel(*physics) +
                                                         ", has the \"Object Type\" \"kNone\", so no body");
    }
    return "";
}

// The player joins the bodies of the joint's two ends as its "Type" says, and makes nothing of
// another type, of a hinge without an axis, or of an end without a body, without a word.
void warnOnJointsJoiningNothing(const JXModelEntityLinker& linker, std::vector<std::string>& warnings)
{
    const std::string joint = describeModel(linker) + ": the player makes no joint of it, as ";
    const std::string type = logicTextOf(linker, "Type");
    if (type != "kPoint" && type != "kHinge" && type != "kFixed") {
        warnings.push_back(joint + "its \"Type\" is " + (type.empty() ? "left empty" : "\"" + type + "\"") +
                           ": give \"kPoint\", \"kHinge\" or \"kFixed\"");
        return;
    }
    const std::string axis = logicTextOf(linker, "Hinge Axis");
    if (type == "kHinge" && axis != "kX" && axis != "kY" && axis != "kZ") {
        warnings.push_back(joint + "a hinge turns about its \"Hinge Axis\", which is " +
                           (axis.empty() ? "left empty" : "\"" + axis + "\"") + ": give \"kX\", \"kY\" or \"kZ\"");
        return;
    }
    const std::shared_ptr<JXModelEntityAsset> a = linker.getEntityA();
    const std::shared_ptr<JXModelEntityAsset> b = linker.getEntityB();
    if (!a || !b) {
        warnings.push_back(joint + "its \"" + (a ? "Entity B" : "Entity A") +
                           "\" names no entity: give the ids of the two entities (JXModelEntityAsset) it joins");
        return;
    }
    if (a == b) {
        warnings.push_back(joint + "\"Entity A\" and \"Entity B\" are one entity, " + describeModel(*a) +
                           ": give two entities");
        return;
    }
    for (const auto& end : {a, b}) {
        if (const std::string why = logicEndWithoutBody(*end); !why.empty()) {
            warnings.push_back(joint + why + ": give both ends' assets a physics component with an \"Object "
                                       "Type\" and a \"Collision Shape\"");
            return;
        }
    }
}

// A physics component's body and a collision component's sensor take the shape that its
// "Collision Shape" names: without one, or with a mesh or hull shape but no "Collision Mesh", the
// player makes none, and the entity neither falls nor touches anything.
void warnOnShapelessBodies(const std::shared_ptr<JXModel>& model, std::vector<std::string>& warnings)
{
    const bool physics = modelCastExact<JXModelComponentPhysics3D>(model) != nullptr;
    if (!physics && !modelCastExact<JXModelComponentCollision>(model)) {
        return;
    }
    if (physics && logicTextOf(*model, "Object Type") == "kNone") {
        return;
    }
    const std::string made = physics ? "no body" : "no sensor";
    const std::string shape = logicTextOf(*model, "Collision Shape");
    if (shape.empty()) {
        warnings.push_back(describeModel(*model) + ": it has no \"Collision Shape\", and the player makes " + made +
                           " of it: give one of \"kCubeShape\", \"kSphereShape\", \"kCylinderShape\", "
                           "\"kCapsuleShape\", \"kMeshShape\", \"kHullShape\"");
        return;
    }
    const auto* mesh = dynamic_cast<const JXAttributeMesh*>(model->getAttribute("Collision Mesh"));
    if ((shape == "kMeshShape" || shape == "kHullShape") && !(mesh && mesh->getValue())) {
        warnings.push_back(describeModel(*model) + ": its \"Collision Shape\" \"" + shape +
                           "\" is made of its \"Collision Mesh\", which it does not give, and the player makes " +
                           made + " of it: give the id of a mesh (JXModelMesh)");
    }
}

// A UI-button component answers the control button (JXModelObjectButtonControl) that its
// "UI Buttons" names ("Jump" or "Game-Jump"), touches of the screen ("kScreen") or nothing
// ("kNone"): a name no control button bears, a plain button's included, sends nothing.
void warnOnUiButtonsNamingNoControl(const std::vector<std::shared_ptr<JXModel>>& models,
                                    std::vector<std::string>& warnings)
{
    std::vector<std::string> controls;
    // The control buttons that press components, by name: the HUD gives the input controller the
    // presses of those of "Action" "kInputControllerActionButton" alone. The first of each name
    // otherwise, for the line.
    std::set<std::string> pressing;
    std::map<std::string, const JXModel*> notPressing;
    for (const auto& model : models) {
        if (modelCastExact<JXModelObjectButtonControl>(model)) {
            controls.push_back(model->getName());
            if (logicTextOf(*model, "Action") == "kInputControllerActionButton") {
                pressing.insert(model->getName());
            } else {
                notPressing.emplace(model->getName(), model.get());
            }
        }
    }
    for (const auto& model : models) {
        if (!modelCastExact<JXModelComponentUIButton>(model) ||
            (!logicPortLinked(*model, "Pressed") && !logicPortLinked(*model, "Released"))) {
            continue;
        }
        const std::string designation = logicTextOf(*model, "UI Buttons");
        const std::string control = JXComponentUIButton::controlNameOf(designation);
        if (designation == "kScreen" || designation == "kNone" || pressing.count(control)) {
            continue;
        }
        if (const auto button = notPressing.find(control); button != notPressing.end()) {
            warnings.push_back(describeModel(*model) + ": its \"UI Buttons\" \"" + designation + "\" names " +
                               describeModel(*button->second) +
                               ", whose \"Action\" is not \"kInputControllerActionButton\", and nothing presses it: "
                               "give the button that \"Action\"");
            continue;
        }
        std::string line = describeModel(*model) + ": its \"UI Buttons\" " +
                           (designation.empty() ? "is left empty"
                            : "\"" + designation + "\"" + (control == designation ? "" : " names \"" + control + "\"")) +
                           ", and no control button (JXModelObjectButtonControl) of the game is named so: nothing "
                           "presses it: give the \"Name\" of a control button of a UI screen";
        for (std::size_t i = 0; i < controls.size(); ++i) {
            line += (i ? ", \"" : " (\"") + controls[i] + "\"";
        }
        warnings.push_back(line + (controls.empty() ? "" : ")") + ", or \"kScreen\" for touches of the screen");
    }
}

// An event component opens, on a true "Menu Jump", what the navigation port that a screen or a 3D
// scene gives it ("navAttrs") links to: without such a port, or with one that links nowhere, it
// opens nothing. A "navAttrs" entry naming another kind of model makes a port nothing follows.
void warnOnEventNavigation(const std::vector<std::shared_ptr<JXModel>>& models, std::vector<std::string>& warnings)
{
    // The scenes and screens, gathered once: a game of many models has few of them, and every
    // model is looked up among them.
    struct PortOwner {
        const JXModel* model;
        const JXBaseModelScene* scene;
        const JXBaseModelScreen* screen;
    };
    std::vector<PortOwner> owners;
    for (const auto& owner : models) {
        if (const auto* scene = dynamic_cast<const JXBaseModelScene*>(owner.get())) {
            owners.push_back({owner.get(), scene, nullptr});
        } else if (const auto* screen = dynamic_cast<const JXBaseModelScreen*>(owner.get())) {
            owners.push_back({owner.get(), nullptr, screen});
        }
    }
    const auto portFor = [&owners](const JXModel& component) -> std::pair<const JXModel*, const JXBaseAttribute*> {
        for (const PortOwner& owner : owners) {
            const JXBaseAttribute* port = owner.scene ? owner.scene->findNavigationPort(&component)
                                                      : owner.screen->findNavigationPort(&component);
            if (port) {
                return {owner.model, port};
            }
        }
        return {nullptr, nullptr};
    };
    for (const auto& model : models) {
        const auto [owner, port] = portFor(*model);
        if (!modelCastExact<JXModelComponentEvent>(model)) {
            if (owner) {
                warnings.push_back(describeModel(*owner) + ": \"navAttrs\" gives " + describeModel(*model) +
                                   " the navigation port \"" + port->getName() +
                                   "\", and only an event component (JXModelComponentEvent) leaves by one: name an "
                                   "event component's id");
            }
            continue;
        }
        if (!logicPortLinked(*model, "Menu Jump")) {
            continue;
        }
        if (!owner) {
            warnings.push_back(describeModel(*model) + ": its \"Menu Jump\" is linked, and no screen or 3D scene gives "
                               "it a navigation port, so it opens nothing: give its scene \"navAttrs\": { \"" +
                               std::to_string(model->getId()) + "\": \"" + model->getName() +
                               "\" } and link the scene's port \"jx-nav_" + model->getName() +
                               "\" to the screen to open");
        } else if (port->getLinks().empty()) {
            warnings.push_back(describeModel(*model) + ": its \"Menu Jump\" is linked, and its navigation port \"" +
                               port->getName() + "\" of " + describeModel(*owner) +
                               " links nowhere, so it opens nothing: link that port to the screen to open");
        }
    }
}

// The component of the entity that an override's name reaches, with the attribute's name: the
// one its name scopes ("jx_" + component id + "_" + attribute), else, for a plain name, the first
// component (the asset's, then the entity's own) with an attribute of that name, as every
// component of the instance finds a plain override under the name itself. Null when neither.
std::pair<const JXModel*, std::string> logicOverriddenComponent(const JXModelEntityAsset& entity,
                                                                const std::string& name)
{
    std::vector<std::shared_ptr<JXModelComponent>> components = entity.getComponents();
    if (const std::shared_ptr<JXModelAsset> asset = entity.getAsset()) {
        const std::vector<std::shared_ptr<JXModelComponent>> own = asset->getComponents();
        components.insert(components.begin(), own.begin(), own.end());
    }
    const std::string prefix = "jx_";
    const std::size_t digitsEnd = name.find('_', prefix.size());
    const bool scoped = name.rfind(prefix, 0) == 0 && digitsEnd != std::string::npos && digitsEnd != prefix.size() &&
                        digitsEnd - prefix.size() <= 9 &&
                        std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()),
                                    name.begin() + static_cast<std::ptrdiff_t>(digitsEnd),
                                    [](char c) { return c >= '0' && c <= '9'; });
    if (scoped) {
        const std::int32_t id = std::stoi(name.substr(prefix.size(), digitsEnd - prefix.size()));
        for (const auto& component : components) {
            if (component->getId() == id) {
                return {component.get(), name.substr(digitsEnd + 1)};
            }
        }
    }
    for (const auto& component : components) {
        if (component->getAttribute(name)) {
            return {component.get(), name};
        }
    }
    return {nullptr, ""};
}

// A mesh component reads these attributes through its table, where an override replaces them;
// every other attribute (its "Color" among them) it reads from its own model.
const char* const kOverriddenMeshAttributes[] = {"Mesh", "Texture", "Texture Scale", "Texture Offset"};

// Each component of an asset's instance finds an override under "jx_" + its own model's id + "_" +
// the attribute's name, or under the attribute's name alone, as the class of the attribute it
// replaces. An override named otherwise, or of another class, replaces nothing the player reads;
// and a mesh component reads only some of its attributes through its table.
void warnOnOverridesReachingNothing(const JXModelEntityAsset& entity, std::vector<std::string>& warnings)
{
    for (const JXBaseAttribute* overriding : entity.getOverrides()) {
        const std::string& name = overriding->getName();
        const std::string head = describeModel(entity) + ": its override \"" + name + "\" ";
        const auto [component, attributeName] = logicOverriddenComponent(entity, name);
        const JXBaseAttribute* replaced = component ? component->getAttribute(attributeName) : nullptr;
        if (!replaced) {
            warnings.push_back(head + "names no attribute of a component of its asset, and the player changes "
                                      "nothing by it: name it after the attribute, or \"jx_\" + the component's id + "
                                      "\"_\" + the attribute's name for that component alone, and give its value "
                                      "under that name");
            continue;
        }
        if (replaced->className() != overriding->className()) {
            warnings.push_back(head + "is a " + overriding->className() + ", and \"" + attributeName + "\" of " +
                               describeModel(*component) + " a " + replaced->className() +
                               ": the player reads nothing of it: give \"className\": \"" + replaced->className() + "\"");
            continue;
        }
        if (component->className() == std::string("JXModelComponentAnimation3D") &&
            std::find(std::begin(kOverriddenMeshAttributes), std::end(kOverriddenMeshAttributes), attributeName) ==
                std::end(kOverriddenMeshAttributes)) {
            warnings.push_back(head + "changes nothing: the player reads a mesh component's \"" + attributeName +
                               "\" from the component itself, and only its \"Mesh\", \"Texture\", \"Texture Scale\" "
                               "and \"Texture Offset\" as an instance overrides them");
        }
    }
}

// A physics component's "Object Type" left empty (the default) plays as a static body, while the
// model itself counts it as having no body (another body's "Affected Asset" naming the asset then
// takes the default mask): the author meant one of the four.
void warnOnBodiesOfNoObjectType(const std::shared_ptr<JXModel>& model, std::vector<std::string>& warnings)
{
    if (modelCastExact<JXModelComponentPhysics3D>(model) && logicTextOf(*model, "Object Type").empty()) {
        warnings.push_back(describeModel(*model) + ": its \"Object Type\" is left empty, and the player makes a static "
                           "body of it: give \"kStatic\", \"kDynamic\", \"kKinematic\" or \"kNone\" (no body)");
    }
}

// A keyframe-animation component plays its "Animation" on the sub-scene components whose
// "Animation" port its "Self" links to, and a sub-scene component without a "Scene" has no node to
// play it on: lacking either, the player plays nothing and sends no "End", without a word. Only a
// component something plays is warned of (its "Play" linked, or true so that it plays at start):
// one nothing plays may be a script's handle on its animation (animation()). A link to a sub-scene
// component that another entity holds is the warning on links between holders.
void warnOnKeyframeAnimationsPlayingNothing(const std::shared_ptr<JXModel>& model, std::vector<std::string>& warnings)
{
    const auto keyframe = modelCastExact<JXModelComponentKeyframeAnimation>(model);
    if (!keyframe) {
        return;
    }
    const bool playLinked = logicPortLinked(*keyframe, "Play");
    if (!playLinked && !keyframe->isPlayingAtStart()) {
        return;
    }
    const std::string head = describeModel(*keyframe) +
                             (playLinked ? ": its \"Play\" is linked" : ": it plays at start (its \"Play\" is true)");
    if (!keyframe->getAnimation()) {
        warnings.push_back(head + ", and its \"Animation\" names no keyframe animation, so the player plays nothing: "
                                  "give the id of a keyframe animation (JXModelKeyframeAnimation)");
    }
    std::vector<const JXModelComponentSubScene*> targets;
    if (const JXBaseAttribute* self = keyframe->getAttribute("Self")) {
        for (const JXBaseAttribute* port : self->getLinks()) {
            const JXModel* target = port ? port->getModel() : nullptr;
            if (target && target->typeId() == JXModelComponentSubScene::staticTypeId() &&
                port->getName() == "Animation") {
                targets.push_back(dynamic_cast<const JXModelComponentSubScene*>(target));
            }
        }
    }
    if (targets.empty()) {
        warnings.push_back(head + ", and its \"Self\" links to no sub-scene component's \"Animation\", so the player "
                                  "plays its animation on nothing: link \"Self\" to the \"Animation\" of a sub-scene "
                                  "component (JXModelComponentSubScene) of its entity");
        return;
    }
    std::string sceneless;
    for (const JXModelComponentSubScene* target : targets) {
        if (target->getScene()) {
            return;
        }
        sceneless += (sceneless.empty() ? "" : ", ") + describeModel(*target);
    }
    warnings.push_back(head + (targets.size() == 1 ? ", and the sub-scene component its \"Self\" links to, "
                                                   : ", and the sub-scene components its \"Self\" links to, ") +
                       sceneless + (targets.size() == 1 ? ", has" : ", have") +
                       " no \"Scene\", so the player plays nothing: give " + (targets.size() == 1 ? "it" : "one") +
                       " the id of a sub-scene (JXModelSubScene)");
}

// A component script runs on a 3D scene, on an entity's or a 2D object's asset, and within a
// component group of those: a UI screen makes no components, so a script held there never runs,
// without a word.
void warnOnScriptsOfUiScreens(const std::shared_ptr<JXModel>& model, std::vector<std::string>& warnings)
{
    const std::shared_ptr<JXModel> holder = model->getParent();
    if (!modelCastExact<JXModelComponentScript>(model) || !dynamic_cast<const JXModelScreen*>(holder.get()) ||
        dynamic_cast<const JXBaseModelScreenScene*>(holder.get())) {
        return;
    }
    warnings.push_back(describeModel(*model) + ": it is held by " + describeModel(*holder) +
                       ", a UI screen, and a UI screen runs no components: the player never runs the script: give it "
                       "to a 3D scene (JXModelScene) or to the asset of an entity or object");
}

// Whether a camera lies below the model: a 3D scene shows itself through the first one below it,
// wherever it sits (a level section's, an entity's child).
bool logicHoldsCamera(const JXModel& model)
{
    return std::any_of(model.getChildren().begin(), model.getChildren().end(), [](const std::shared_ptr<JXModel>& child) {
        return modelCastExact<JXModelCamera>(child) || logicHoldsCamera(*child);
    });
}

// A 3D scene without a camera is shown through one the player makes, from a view the author never
// chose; a camera that no scene holds is never looked through.
void warnOnScenesWithoutCamera(const std::vector<std::shared_ptr<JXModel>>& models, std::vector<std::string>& warnings)
{
    std::string unheld;
    for (const auto& model : models) {
        if (!modelCastExact<JXModelCamera>(model)) {
            continue;
        }
        std::shared_ptr<JXModel> holder = model->getParent();
        while (holder && !modelCastExact<JXModelScene>(holder)) {
            holder = holder->getParent();
        }
        if (!holder) {
            unheld += (unheld.empty() ? "" : ", ") + describeModel(*model);
        }
    }
    for (const auto& model : models) {
        const auto scene = modelCastExact<JXModelScene>(model);
        if (!scene || logicHoldsCamera(*scene)) {
            continue;
        }
        const JXAttributeBool* flat = scene->get2DMode();
        warnings.push_back(describeModel(*scene) + ": it has no camera, and the player shows it from a default view, " +
                           (flat && flat->getValue() ? "orthographic from (0, 0, 10) towards -z"
                                                     : "in perspective from (0, 6, 8) turned 30 degrees down, towards -z") +
                           ": give it a JXModelCamera among its \"children\"" +
                           (unheld.empty() ? "" : " (no scene holds " + unheld + ")"));
    }
}

// What a scene's entities shade by the lights, but what glows by its "Incandescence", and whether a
// light is among them, as the player makes them: entities below the scene (a sun wherever it
// sits), the components of an entity's asset and its own.
struct LogicLighting {
    bool lit = false;
    std::vector<std::string> shaded;
    std::set<const JXModel*> seen;
};

void logicShadedComponents(const JXModel& holder, LogicLighting& lighting)
{
    for (const auto& component : holder.getComponents()) {
        const auto* glow = dynamic_cast<const JXAttributeFloat*>(component->getAttribute("Incandescence"));
        if (modelCastExact<JXModelComponentAnimation3D>(std::shared_ptr<JXModel>(component)) &&
            logicTextOf(*component, "Material") == "kDefault" && !(glow && glow->getValue() > 0.0f) &&
            lighting.seen.insert(component.get()).second) {
            lighting.shaded.push_back(describeModel(*component) + ", a mesh of \"Material\" \"kDefault\"");
        }
        logicShadedComponents(*component, lighting);
    }
}

void logicSceneLighting(const JXModel& model, LogicLighting& lighting)
{
    for (const auto& child : model.getChildren()) {
        if (modelCastExact<JXModelLightSun>(child) || modelCastExact<JXModelEntityPointLight>(child) ||
            modelCastExact<JXModelEntitySpotLight>(child)) {
            lighting.lit = true;
        } else if (modelCastExact<JXModelEntityGround>(child)) {
            lighting.shaded.push_back(describeModel(*child) + ", the ground");
        } else if (const auto path = modelCastExact<JXModelLevelPath>(child);
                   path && path->getMaterial() == "kDefault" && path->getIncandescence() <= 0.0f) {
            lighting.shaded.push_back(describeModel(*child) + ", a level path of \"Material\" \"kDefault\"");
        } else if (const auto entity = modelCastExact<JXModelEntityAsset>(child)) {
            if (const std::shared_ptr<JXModelAsset> asset = entity->getAsset()) {
                logicShadedComponents(*asset, lighting);
            }
            logicShadedComponents(*entity, lighting);
        }
        logicSceneLighting(*child, lighting);
    }
}

// Without a sun a scene has no ambient light either: what it shades by the lights is drawn black
// unless a point or spot light reaches it. A scene that shades nothing is dark by design. A sun that
// neither a scene nor a sub-scene holds (an asset's child) lights nothing.
void warnOnScenesWithoutLight(const std::vector<std::shared_ptr<JXModel>>& models, std::vector<std::string>& warnings)
{
    std::string unheld;
    for (const auto& model : models) {
        if (!modelCastExact<JXModelLightSun>(model)) {
            continue;
        }
        std::shared_ptr<JXModel> holder = model->getParent();
        while (holder && !modelCastExact<JXModelScene>(holder) && !modelCastExact<JXModelSubScene>(holder)) {
            holder = holder->getParent();
        }
        if (!holder) {
            unheld += (unheld.empty() ? "" : ", ") + describeModel(*model);
        }
    }
    for (const auto& model : models) {
        const auto scene = modelCastExact<JXModelScene>(model);
        if (!scene) {
            continue;
        }
        LogicLighting lighting;
        logicSceneLighting(*scene, lighting);
        if (lighting.lit || lighting.shaded.empty()) {
            continue;
        }
        const std::size_t more = lighting.shaded.size() - 1;
        warnings.push_back(describeModel(*scene) + ": it has no sun, nor any other light, so the player draws black what "
                           "it shades by the lights (" + lighting.shaded.front() +
                           (more ? " and " + std::to_string(more) + " more" : "") +
                           "): give it a JXModelLightSun among its \"children\"" +
                           (unheld.empty() ? "" : " (no scene holds " + unheld + ")"));
    }
}

}  // namespace

std::vector<std::string> JXPackLogicWarnings::collect(const std::vector<std::shared_ptr<JXModel>>& models)
{
    std::vector<std::string> warnings;
    for (const auto& model : models) {
        if (const auto linker = modelCastExact<JXModelEntityLinker>(model)) {
            warnOnJointsJoiningNothing(*linker, warnings);
        }
        if (const auto entity = modelCastExact<JXModelEntityAsset>(model)) {
            warnOnOverridesReachingNothing(*entity, warnings);
        }
        warnOnBodiesOfNoObjectType(model, warnings);
        warnOnShapelessBodies(model, warnings);
        warnOnKeyframeAnimationsPlayingNothing(model, warnings);
        warnOnScriptsOfUiScreens(model, warnings);
    }
    warnOnUiButtonsNamingNoControl(models, warnings);
    warnOnEventNavigation(models, warnings);
    warnOnScenesWithoutCamera(models, warnings);
    warnOnScenesWithoutLight(models, warnings);
    return warnings;
}
