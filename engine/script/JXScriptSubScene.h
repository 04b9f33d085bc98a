#pragma once
// The script class "Sub Scene": the script view of a sub-scene component (JXComponentSubScene),
// which makes its wrapper when it is constructed. Scripts move, turn and scale the model node
// (positions in model units, the node at them x 50; rotations in degrees; scales unscaled), play,
// stop and tune keyframe animations on it (passed as "Keyframe Animation Model" objects), read
// and write the animation values of single joints, hang entities on the model's attach nodes,
// colour the sub-scene's 3D-model components and list them.
//
// Joint translations cross in model units both ways (read / 50, written x 50), so a value read
// and written back leaves the bone as it was; joint rotations as Euler degrees or quaternions.
// Without a model node, skeleton or bone the joint functions read the neutral values and write
// nothing; without a model node the node's functions read (0, 0, 0) or the identity and their
// setters do nothing. "null reference" once the component is gone. Scripts cannot construct one.
#include <js/TypeDecls.h>

class JXScriptClass;

JXScriptClass& SubSceneScriptClassRecord();
// Installs the class on global (its realm entered); false when the engine failed.
bool installSubSceneClass(JSContext* cx, JS::Handle<JSObject*> global);
