#pragma once
// The script class "Animation": the script view of an animation display node
// (JXPAnimationObject), whose constructor makes the node's own wrapper. Scripts also construct
// one with new Animation(animationModel, component): a new node of that "AnimationModel" object's
// model, playing and visible on a view-point billboard under the entity owning the component
// (an object of a component class). Such an object holds a weak handle to its node (it is not
// the node's own wrapper) and stops reaching it when the node dies with its entity. Any other
// arguments give an object without node; a null model stops the script silently.
//
// Positions cross in model units (x 50 on the node), rotations in degrees, scales unscaled,
// opacity 0..1. The functions never report "null reference": without a node they do nothing
// after their count check and the kind checks that come before the node.
#include <js/TypeDecls.h>

class JXScriptClass;

JXScriptClass& AnimationScriptClassRecord();
// Installs the class on global (its realm entered); false when the engine failed.
bool installAnimationClass(JSContext* cx, JS::Handle<JSObject*> global);
