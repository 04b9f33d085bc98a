#include "JXModelComponentScriptedGenerator.h"

// toolEvent's closing brace has no empty line after it, the last one has one.
const char* const JXModelComponentScriptedGenerator::kDefaultScript =
    "function init(){\n\n}\n\n"
    "function start(){\n\n}\n\n"
    "function attributeChanged(sender, name, value){\n\n}\n\n"
    "function onEditMode(mode){\n\n}\n\n"
    "function toolIn(){\n\n}\n\n"
    "function toolOut(){\n\n}\n\n"
    "function toolEvent(name, value){\n\n}\n"
    "function onDestroy(){\n\n}\n\n";

JXModelComponentScriptedGenerator::JXModelComponentScriptedGenerator(const std::string& name)
    : JXModelComponentScript(name)
{
    setScript(kDefaultScript);
}
