#pragma once
// Values and texts across the script boundary.
//
// Texts cross as 8-bit characters: every byte is one character (code unit 0..255) on the script
// side. Source text is widened byte by byte before compiling, strings are made from bytes and
// read back as bytes, so any byte sequence from the game data comes back unchanged and compares
// equal with the same bytes written as a literal in a script.
//
// Vectors, boxes, rays and rectangles become objects of the constructors the start-up scripts
// define ("JSVec3"...), fetched from the script context registered for the engine context;
// matrices and quaternions objects of the script classes "Mat4" and "Quaternion" owning a heap
// copy; colours plain objects. Numbers follow numberToScript. Every creating conversion returns
// a new, unrooted object (root it at once) or null when it cannot be made: no script context is
// registered (the start-up scripts run before the registration), the constructor or class is
// missing, or the engine fails. It never leaves an exception pending.
#include "base/AABB.h"
#include "base/Color.h"
#include "base/Mat4.h"
#include "base/OBB.h"
#include "base/Quaternion.h"
#include "base/Ray.h"
#include "base/Rect.h"
#include "base/Vec2.h"
#include "base/Vec3.h"
#include "JXMath.h"

#include <js/TypeDecls.h>

#include <cmath>
#include <cstdint>
#include <limits>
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

// Natives use truncateTo (JXTruncate.h) wherever the engine truncates a script number to an
// integer; truncateToLowByte gives the byte of an opacity or a colour channel.
inline int truncateToInt(double value) { return truncateTo<int>(value); }

// A script number as a double; any other kind of value reads as 0.
double numberOrZero(const JS::Value& value);

// {r, g, b} with integer channels 0..255, enumerable and permanent.
JSObject* createJsColor3B(JSContext* cx, const fw::Color3B& color);
// {r, g, b, a} the same way; only a failure of "r", "g" or "b" gives null.
JSObject* createJsColor4B(JSContext* cx, const fw::Color4B& color);
// new JSVec3(x, y, z); an axis flagged empty passes null. A failing constructor is reported.
JSObject* createJsVec3(JSContext* cx, const fw::Vec3& value, const JXEmptyAxes& empty = {});
// new JSVec2(x, y), the same way.
JSObject* createJsVec2(JSContext* cx, const fw::Vec2& value, const JXEmptyAxes& empty = {});
// new JSAABB(min, max), each corner a JSVec3 (null in its place when it cannot be made).
JSObject* createJsAabb(JSContext* cx, const fw::AABB& box);
// new JSOBB(center, x axis, y axis, z axis, extents), five JSVec3 values made the same way.
JSObject* createJsObb(JSContext* cx, const fw::OBB& box);
// new JSRay(origin, direction), two JSVec3 values.
JSObject* createJsRay(JSContext* cx, const fw::Ray& ray);
// new JSRect(min x, min y, max x, max y).
JSObject* createJsRect(JSContext* cx, const fw::Rect& rect);
// A new "Mat4" / "Quaternion" object owning a heap copy of the value.
JSObject* createJsMat4(JSContext* cx, const fw::Mat4& matrix);
JSObject* createJsQuaternion(JSContext* cx, const fw::Quaternion& rotation);

// The properties "x", "y", "z" of an object, each an integer or floating value, a boolean as 0
// or 1, anything else (missing, null, texts, objects) as 0; no conversion code of the script
// runs. Fails without a message for a value that is not an object or a property read that
// fails (a throwing getter is reported); out is written only on success.
bool toVec3(JSContext* cx, JS::Handle<JS::Value> value, fw::Vec3& out);
// "x" and "y" the same way.
bool toVec2(JSContext* cx, JS::Handle<JS::Value> value, fw::Vec2& out);
// The stricter reading of signal values: "x", "y" (readJsVec2) or "x", "y", "z" (readJsVec3)
// must each be a script number. False, with nothing left pending, for a value that is not an
// object, a member of another kind or a read that fails; out is written only on success.
bool readJsVec2(JSContext* cx, JS::Handle<JS::Value> value, fw::Vec2& out);
bool readJsVec3(JSContext* cx, JS::Handle<JS::Value> value, fw::Vec3& out);
// The matrix of a "Mat4" object; anything else (another object, an object without a matrix
// such as the prototype) reports "input is not Mat4" and fails.
bool toMat4(JSContext* cx, JS::Handle<JS::Value> value, fw::Mat4& out);
// "x", "y", "z", "w" of the value made an object (JS_ValueToObject), each read as toVec3 does
// (missing reads 0), not normalised. A value that cannot be made an object, a failing read or a
// NaN component reports "[Quaternion] Error parsing arguments" and fails.
bool toQuaternion(JSContext* cx, JS::Handle<JS::Value> value, fw::Quaternion& out);

// A new script string holding the bytes; null when the engine cannot make it.
JSString* newScriptString(JSContext* cx, std::string_view bytes);
// The string's characters as bytes (each truncated to 8 bits); empty when the engine fails.
std::string scriptStringToText(JSContext* cx, JS::Handle<JSString*> string);
// The string's characters up to U+00FF as bytes, as scriptStringToText gives them, and each
// UTF-16 unit beyond as the JSON escape "\uXXXX" (lower-case hexadecimal): a JSON text keeps its
// meaning in 8-bit characters. Empty when the engine fails.
std::string scriptStringToEscapedText(JSContext* cx, JS::Handle<JSString*> string);
// Source bytes without a leading UTF-8 byte-order mark (a Windows editor's "UTF-8 with
// signature"), which is no script text: read one unit per byte it would be three characters that
// no statement may hold.
std::string_view withoutByteOrderMark(std::string_view bytes);
// Source bytes as one UTF-16 unit each, for compiling; a leading UTF-8 byte-order mark is dropped.
std::u16string widenSourceText(std::string_view bytes);
// The number of the source's last line as the engine counts lines in it: a line ends at LF, at
// CR LF or at a lone CR (the engine's other line ends, U+2028 and U+2029, are no 8-bit character);
// the line end that closes the source ends its last line and begins none. An error the engine
// places past it is at the source's end.
unsigned scriptLastLine(std::string_view bytes);
// The source's bytes before its line `line` (from 1), lines counted as scriptLastLine counts them:
// none for line 1, all of them for a line past the last.
std::string_view scriptTextBeforeLine(std::string_view bytes, unsigned line);
// Source bytes without the line end (LF, CR LF or CR) that closes them, which changes nothing the
// source does: the engine places an error at the source's very end on the line after that line
// end, a line the source has not, and without it on the source's last line.
std::string_view withoutClosingLineEnd(std::string_view bytes);
// The engine's UTF-8 message texts back to 8-bit characters: code points up to 255 become one
// byte, others '?'; bytes that are not valid UTF-8 pass unchanged. Allocates no script memory.
std::string utf8ToLatin1(const char* text);
