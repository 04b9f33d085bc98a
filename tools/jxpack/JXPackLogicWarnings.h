#pragma once
// Mistakes in a 3D scene's logic that the player accepts and then plays silently wrong: a body
// without a shape or of no "Object Type", a joint that joins nothing, a UI-button component that
// no control button presses, an event component whose "Menu Jump" leads nowhere, an entity's
// override that replaces nothing, a keyframe-animation component that plays nothing, a scene
// seen through no camera of its own, a scene that no light reaches. Each is one line naming the model and the fix; they do not
// stop the pack.
#include <memory>
#include <string>
#include <vector>

class JXModel;

class JXPackLogicWarnings {
public:
    // The warnings on a packed game's models (in the model store, links and children made):
    // - a physics component whose "Object Type" is left empty (a static body to the player);
    // - a physics component (not of "Object Type" "kNone") or a collision component of which the
    //   player makes no body or sensor: no "Collision Shape", or a mesh or hull shape without a
    //   "Collision Mesh";
    // - a joint (JXModelEntityLinker) the player makes no joint of: a "Type" other than "kPoint",
    //   "kHinge" and "kFixed", a hinge without a "Hinge Axis", an end missing, both ends one
    //   entity, or an end without a body (no physics component, or one of "Object Type" "kNone");
    // - a UI-button component whose "Pressed" or "Released" is linked while its "UI Buttons" names
    //   no control button (JXModelObjectButtonControl) of the game, nor "kScreen" or "kNone", or
    //   only control buttons without "Action" "kInputControllerActionButton";
    // - an event component whose "Menu Jump" is linked while no screen or 3D scene gives it a
    //   navigation port ("navAttrs") with a link, and a "navAttrs" entry naming a model that is
    //   not an event component;
    // - an entity asset's override that is not named "jx_" + the id of a component of its asset +
    //   "_" + an attribute of that component, is not of that attribute's class, or overrides an
    //   attribute that a mesh component reads from its own model (all but "Mesh", "Texture",
    //   "Texture Scale" and "Texture Offset");
    // - a keyframe-animation component that is played (its "Play" linked, or true at start) while
    //   its "Animation" names no keyframe animation, its "Self" links to no sub-scene component's
    //   "Animation", or every sub-scene component it links to has no "Scene";
    // - a 3D scene with no camera below it (the player shows it from a default view), naming the
    //   cameras that no scene holds;
    // - a 3D scene with no sun, point or spot light below it that shades its ground, a level path
    //   or an entity's mesh by the lights ("Material" "kDefault"): the player draws them black;
    //   the line names the suns that no scene holds.
    static std::vector<std::string> collect(const std::vector<std::shared_ptr<JXModel>>& models);
};
