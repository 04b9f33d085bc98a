#pragma once
// SCRIPT CLASS STAND-INS — the script classes whose natives are not built yet: each has its
// record (script name, one reserved slot, no finalizer yet) and an install function that gives
// the class its prototype and a constructor that makes nothing (scriptNoConstructor), with no
// properties and no functions. Scripts therefore see every class name from the start; calling
// a function of such a class fails as any missing function does. The issue that builds a class
// moves its record and install function into the class's own file, fills its tables there and
// deletes its line below.
#include <js/TypeDecls.h>

class JXScriptClass;

// X(function stem, script name, kind of slot 0)
#define JX_SCRIPT_CLASS_STAND_INS(X)                               \
    X(KeyframeAnimationModel, "Keyframe Animation Model", kOwning) \
    X(KeyframeAnimation, "Keyframe Animation", kWrapper)           \
    X(SubScene, "Sub Scene", kWrapper)

// For each class: JXScriptClass& <stem>ScriptClass() and
// bool install<Stem>Class(JSContext*, JS::Handle<JSObject*> global) (its realm entered; false
// when the engine failed).
#define JX_DECLARE_SCRIPT_CLASS_STAND_IN(Stem, name, kind) \
    JXScriptClass& Stem##ScriptClassRecord();              \
    bool install##Stem##Class(JSContext* cx, JS::Handle<JSObject*> global);
JX_SCRIPT_CLASS_STAND_INS(JX_DECLARE_SCRIPT_CLASS_STAND_IN)
#undef JX_DECLARE_SCRIPT_CLASS_STAND_IN
