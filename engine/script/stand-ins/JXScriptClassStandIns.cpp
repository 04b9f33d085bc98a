/*
 * Expands the class list of the header into one record accessor and one install function per
 * entry, so adding or deleting a line there changes declarations and definitions together.
 */
#include "JXScriptClassStandIns.h"

#include "JXScriptClass.h"

#include <jsapi.h>

// The record is a function-local static, built at the first call and shared by all later ones. The
// SubScene entry, for example, yields SubSceneScriptClassRecord() and installSubSceneClass().
#define JX_DEFINE_SCRIPT_CLASS_STAND_IN(Stem, name, kind)                           \
    JXScriptClass& Stem##ScriptClassRecord()                                        \
    {                                                                               \
        static JXScriptClass record(name, JXScriptClass::Kind::kind);               \
        return record;                                                              \
    }                                                                               \
    bool install##Stem##Class(JSContext* cx, JS::Handle<JSObject*> global)          \
    {                                                                               \
        return Stem##ScriptClassRecord().install(cx, global, scriptNoConstructor,   \
                                                 nullptr, nullptr, nullptr);        \
    }
JX_SCRIPT_CLASS_STAND_INS(JX_DEFINE_SCRIPT_CLASS_STAND_IN)
#undef JX_DEFINE_SCRIPT_CLASS_STAND_IN
