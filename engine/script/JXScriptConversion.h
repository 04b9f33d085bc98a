#pragma once
// Values and texts across the script boundary.
//
// Texts cross as 8-bit characters: every byte is one character (code unit 0..255) on the script
// side. Source text is widened byte by byte before compiling, strings are made from bytes and
// read back as bytes, so any byte sequence from the game data comes back unchanged and compares
// equal with the same bytes written as a literal in a script.
//
// Vectors become objects of the constructors the start-up scripts define ("JSVec3"...), fetched
// from the script context registered for the engine context; colours become plain objects.
// Numbers follow numberToScript. Every creating conversion returns a new, unrooted object (root
// it at once) or null when it cannot be made; it never leaves an exception pending.
#include "base/Color.h"
#include "base/Vec3.h"

#include <js/TypeDecls.h>

#include <string>
#include <string_view>

// Axes that go to the script as null (attribute values whose axis is marked empty).
struct JXEmptyAxes {
    bool x = false;
    bool y = false;
    bool z = false;
};

// An integral value that is not negative zero and fits 32 bits as an integer value, anything
// else (fractions, NaN, infinities, huge values) as a floating value.
JS::Value numberToScript(double value);

// (int)value as scripts may pass it: NaN gives 0, values beyond the int range saturate. Natives
// use it wherever the engine truncates a script number to an integer.
int truncateToInt(double value);

// A script number as a double; any other kind of value reads as 0.
double numberOrZero(const JS::Value& value);

// {r, g, b} with integer channels 0..255, enumerable and permanent.
JSObject* createJsColor3B(JSContext* cx, const fw::Color3B& color);
// new JSVec3(x, y, z); an axis flagged empty passes null. Null without a registered script
// context or its "JSVec3" constructor, or when the constructor fails (its error is reported).
JSObject* createJsVec3(JSContext* cx, const fw::Vec3& value, const JXEmptyAxes& empty = {});

// The properties "x", "y", "z" of an object, each an integer or floating value, a boolean as 0
// or 1, anything else (missing, null, texts, objects) as 0. Fails without a message for a value
// that is not an object or a property read that fails (a throwing getter is reported); out is
// written only on success.
bool toVec3(JSContext* cx, JS::Handle<JS::Value> value, fw::Vec3& out);

// A new script string holding the bytes; null when the engine cannot make it.
JSString* newScriptString(JSContext* cx, std::string_view bytes);
// The string's characters as bytes (each truncated to 8 bits); empty when the engine fails.
std::string scriptStringToText(JSContext* cx, JS::Handle<JSString*> string);
// Source bytes as one UTF-16 unit each, for compiling.
std::u16string widenSourceText(std::string_view bytes);
// The engine's UTF-8 message texts back to 8-bit characters: code points up to 255 become one
// byte, others '?'; bytes that are not valid UTF-8 pass unchanged. Allocates no script memory.
std::string utf8ToLatin1(const char* text);
