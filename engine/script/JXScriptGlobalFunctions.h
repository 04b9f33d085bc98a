#pragma once
// The five functions every script finds on its global object: "log", "warning", "error" (lines
// to the debug log and the context's message hook), "bezierPoint" and "HSVtoRGB".
#include "JXScriptClass.h"
#include "base/Color.h"

#include <js/TypeDecls.h>

#include <span>

// Defines the functions on global (its realm entered) in the order above, attributes 0; false
// when one cannot be defined.
bool defineGlobalFunctions(JSContext* cx, JS::Handle<JSObject*> global);

// What the script reference says of each of them.
std::span<const JXScriptFunctionDescription> globalFunctionDescriptions();

// The colour of hue h (a fraction of the circle, 1 counting as 0), saturation s and value v
// (0..1); each channel (int)(c x 255) reduced to its low byte.
fw::Color3B hsvToRgb(float h, float s, float v);
