/*
 * Carries values between the engine's math, colour and text types and the script engine's values,
 * in both directions. Towards script, colours become plain objects, vectors and shapes are built
 * by running the start-up scripts' constructors, and matrices and quaternions become objects that
 * own a heap copy in reserved slot 0. Towards the engine, vector components are read by property
 * name, either leniently (toVec3, toVec2) or strictly (readJsVec3, readJsVec2), and the output is
 * written only once every read has succeeded. The text helpers treat script strings and sources as
 * one byte per character, and the line helpers cut and count source text by line ends.
 */
#include "JXScriptConversion.h"

#include "JXBaseScriptContext.h"
#include "JXScriptClass.h"
#include "JXScriptMat4.h"
#include "JXScriptQuaternion.h"
#include "JXScriptRuntime.h"

#include <js/CallAndConstruct.h>
#include <js/CharacterEncoding.h>
#include <js/GCAPI.h>
#include <js/Object.h>
#include <js/String.h>
#include <js/ValueArray.h>
#include <jsapi.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

// A whole number that fits 32 bits becomes an int32 value and the rest stay doubles: 3.0 gives the
// int32 3, while 0.5 and 2147483648.0 stay doubles.
JS::Value numberToScript(double value)
{
    // Negative zero is kept as a double because an int32 cannot hold its sign. The range tests
    // must pass before the cast below, which is undefined for a double outside the int32 range;
    // NaN and the infinities already fail the first test.
    if (std::isfinite(value) && value == std::trunc(value) && !(value == 0.0 && std::signbit(value)) &&
        value >= static_cast<double>(std::numeric_limits<std::int32_t>::min()) &&
        value <= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return JS::Int32Value(static_cast<std::int32_t>(value));
    }
    return JS::DoubleValue(value);
}

// Booleans give 0 here, unlike in conversionComponentOf, where true counts as 1.
double numberOrZero(const JS::Value& value) { return value.isNumber() ? value.toNumber() : 0.0; }

namespace {

// Without the read-only flag a script can still assign a channel, but it can neither delete nor
// reconfigure it.
constexpr unsigned kColorAttributes = JSPROP_ENUMERATE | JSPROP_PERMANENT;

bool defineChannel(JSContext* cx, JS::HandleObject object, const char* name, std::uint8_t value)
{
    // The cast selects the int32_t overload of JS_DefineProperty.
    return JS_DefineProperty(cx, object, name, static_cast<int32_t>(value), kColorAttributes);
}

// {r, g, b}, or null when one of them cannot be defined; then "a" when alpha is given, its
// failure ignored.
JSObject* createColorObject(JSContext* cx, std::uint8_t r, std::uint8_t g, std::uint8_t b, const std::uint8_t* alpha)
{
    // Rooted because each property definition may allocate and so start a collection that moves
    // the object.
    JS::RootedObject object(cx, JS_NewPlainObject(cx));
    if (!object || !defineChannel(cx, object, "r", r) || !defineChannel(cx, object, "g", g) ||
        !defineChannel(cx, object, "b", b)) {
        // The exception is cleared so that the caller sees only the null and no error stays
        // pending in the context.
        JS_ClearPendingException(cx);
        return nullptr;
    }
    if (alpha && !defineChannel(cx, object, "a", *alpha)) {
        JS_ClearPendingException(cx);
    }
    return object;
}

JXBaseScriptContext* registeredContext(JSContext* cx) { return JXScriptRuntime::getInstance()->findContext(cx); }

// new constructor(arguments) with the start-up scripts' constructor under index; null without
// it. A failing constructor is reported.
JSObject* constructValue(JSContext* cx, int index, const JS::HandleValueArray& arguments)
{
    JXBaseScriptContext* context = registeredContext(cx);
    JSObject* constructor = context ? context->getConstructor(index) : nullptr;
    if (!constructor) {
        return nullptr;
    }
    // getConstructor hands back a bare pointer, so it goes into a root before anything that could
    // collect.
    JS::RootedValue function(cx, JS::ObjectValue(*constructor));
    JS::RootedObject object(cx);
    {
        // The call's end may run the promise jobs the constructor queued, and they may move the
        // new object: it is read from its root only once they are done.
        const JXScriptRuntime::ScriptCall call;
        if (!JXScriptRuntime::reportCallResult(cx, JS::Construct(cx, function, arguments, &object))) {
            return nullptr;
        }
    }
    return object;
}

// new constructor(JSVec3 of each vector...), a vector that cannot be made passing null.
template <std::size_t N>
JSObject* constructFromVectors(JSContext* cx, int index, const fw::Vec3* const (&vectors)[N])
{
    JS::RootedValueArray<N> arguments(cx);
    for (std::size_t i = 0; i < N; ++i) {
        // Each createJsVec3 call runs a script constructor and may collect, so the vectors already
        // made must sit in the rooted array while the later ones are built.
        arguments[i].setObjectOrNull(createJsVec3(cx, *vectors[i]));
    }
    return constructValue(cx, index, arguments);
}

// An axis marked empty reaches the constructor as null instead of a number. Read back through
// toVec3 or toVec2, a null component counts as 0.
JS::Value axisValue(float value, bool empty) { return empty ? JS::NullValue() : numberToScript(value); }

// A new object of scriptClass owning a heap copy of value; null without a registered context or
// the class's prototype.
template <class Value>
JSObject* createOwningObject(JSContext* cx, const JXScriptClass& scriptClass, const Value& value)
{
    if (!registeredContext(cx)) {
        return nullptr;
    }
    JSObject* object = scriptClass.newObject(cx);
    if (object) {
        // The copy is allocated only after the object exists, so a failed newObject leaves nothing
        // to free. toMat4 reads its matrix from this same slot 0, so the index must agree in both
        // places.
        JS::SetReservedSlot(object, 0, JS::PrivateValue(new Value(value)));
    }
    return object;
}

// One vector or quaternion component: a number as it is, a boolean as 0 or 1, anything else 0.
double conversionComponentOf(const JS::Value& value)
{
    // A missing property reads as undefined and so ends as 0, as do null and strings, even a
    // string such as "5".
    if (value.isNumber()) {
        return value.toNumber();
    }
    if (value.isBoolean()) {
        return value.toBoolean() ? 1.0 : 0.0;
    }
    return 0.0;
}

// The components named in names, read in order; false when a read fails (reported).
template <std::size_t N>
bool readComponents(JSContext* cx, JS::HandleObject object, const char* const (&names)[N], double (&out)[N])
{
    JS::RootedValue value(cx);
    for (std::size_t i = 0; i < N; ++i) {
        // The property read can run a getter and so fail with an exception. The entries of out
        // before the failing one are already written by then, which is why callers read into a
        // local array.
        if (!JXScriptRuntime::reportCallResult(cx, JS_GetProperty(cx, object, names[i], &value))) {
            return false;
        }
        out[i] = conversionComponentOf(value);
    }
    return true;
}

template <std::size_t N>
bool readVector(JSContext* cx, JS::HandleValue value, const char* const (&names)[N], double (&out)[N])
{
    // A value that is not an object gives false with no error raised, whereas a failed property
    // read has been reported by the time false comes back.
    if (!value.isObject()) {
        return false;
    }
    JS::RootedObject object(cx, &value.toObject());
    return readComponents(cx, object, names, out);
}

constexpr const char* kXy[] = {"x", "y"};
constexpr const char* kXyz[] = {"x", "y", "z"};
constexpr const char* kXyzw[] = {"x", "y", "z", "w"};

// Every named member must be a number; a failing read is cleared.
template <std::size_t N>
bool conversionReadNumbers(JSContext* cx, JS::HandleValue value, const char* const (&names)[N], double (&out)[N])
{
    if (!value.isObject()) {
        return false;
    }
    JS::RootedObject object(cx, &value.toObject());
    JS::RootedValue member(cx);
    for (std::size_t i = 0; i < N; ++i) {
        if (!JS_GetProperty(cx, object, names[i], &member)) {
            JS_ClearPendingException(cx);
            return false;
        }
        // This is where the strict readers part from the lenient ones: {x: 1} is refused by
        // readJsVec2 because y is undefined, while toVec2 turns it into (1, 0).
        if (!member.isNumber()) {
            return false;
        }
        out[i] = member.toNumber();
    }
    return true;
}

// Drops whatever exception is pending and leaves this text pending in its place, for the caller to
// pass on to the script. It returns false so that a converter can return its result directly.
bool reportConversionError(JSContext* cx, const char* text)
{
    JS_ClearPendingException(cx);
    // The text goes through "%s" so that a percent sign in it is not read as a format.
    JS_ReportErrorASCII(cx, "%s", text);
    return false;
}

}  // namespace

JSObject* createJsColor3B(JSContext* cx, const fw::Color3B& color)
{
    return createColorObject(cx, color.r, color.g, color.b, nullptr);
}

JSObject* createJsColor4B(JSContext* cx, const fw::Color4B& color)
{
    return createColorObject(cx, color.r, color.g, color.b, &color.a);
}

JSObject* createJsVec3(JSContext* cx, const fw::Vec3& value, const JXEmptyAxes& empty)
{
    JS::RootedValueArray<3> arguments(cx);
    arguments[0].set(axisValue(value.x, empty.x));
    arguments[1].set(axisValue(value.y, empty.y));
    arguments[2].set(axisValue(value.z, empty.z));
    return constructValue(cx, JXBaseScriptContext::kConstructorVec3, arguments);
}

JSObject* createJsVec2(JSContext* cx, const fw::Vec2& value, const JXEmptyAxes& empty)
{
    JS::RootedValueArray<2> arguments(cx);
    arguments[0].set(axisValue(value.x, empty.x));
    arguments[1].set(axisValue(value.y, empty.y));
    return constructValue(cx, JXBaseScriptContext::kConstructorVec2, arguments);
}

JSObject* createJsAabb(JSContext* cx, const fw::AABB& box)
{
    // The order of the list is the order of the constructor's arguments.
    return constructFromVectors(cx, JXBaseScriptContext::kConstructorAabb, {&box._min, &box._max});
}

JSObject* createJsObb(JSContext* cx, const fw::OBB& box)
{
    return constructFromVectors(cx, JXBaseScriptContext::kConstructorObb,
                                {&box._center, &box._xAxis, &box._yAxis, &box._zAxis, &box._extents});
}

JSObject* createJsRay(JSContext* cx, const fw::Ray& ray)
{
    return constructFromVectors(cx, JXBaseScriptContext::kConstructorRay, {&ray._origin, &ray._direction});
}

JSObject* createJsRect(JSContext* cx, const fw::Rect& rect)
{
    JS::RootedValueArray<4> arguments(cx);
    // The constructor takes the edges, not a width and height: a rect spanning x 10 to 40 and y 20
    // to 60 is passed as 10, 20, 40, 60.
    arguments[0].set(numberToScript(rect.getMinX()));
    arguments[1].set(numberToScript(rect.getMinY()));
    arguments[2].set(numberToScript(rect.getMaxX()));
    arguments[3].set(numberToScript(rect.getMaxY()));
    return constructValue(cx, JXBaseScriptContext::kConstructorRect, arguments);
}

JSObject* createJsMat4(JSContext* cx, const fw::Mat4& matrix)
{
    // No script constructor runs here. The object holds its own copy, so later changes to matrix
    // do not reach the script.
    return createOwningObject(cx, mat4ScriptClass(), matrix);
}

JSObject* createJsQuaternion(JSContext* cx, const fw::Quaternion& rotation)
{
    return createOwningObject(cx, quaternionScriptClass(), rotation);
}

// Lenient reading: an object with missing or non-numeric members still converts, with 0 in their
// place. On false, out keeps its old value.
bool toVec3(JSContext* cx, JS::HandleValue value, fw::Vec3& out)
{
    double xyz[3];
    if (!readVector(cx, value, kXyz, xyz)) {
        return false;
    }
    out = fw::Vec3(static_cast<float>(xyz[0]), static_cast<float>(xyz[1]), static_cast<float>(xyz[2]));
    return true;
}

bool toVec2(JSContext* cx, JS::HandleValue value, fw::Vec2& out)
{
    double xy[2];
    if (!readVector(cx, value, kXy, xy)) {
        return false;
    }
    out = fw::Vec2(static_cast<float>(xy[0]), static_cast<float>(xy[1]));
    return true;
}

bool readJsVec2(JSContext* cx, JS::HandleValue value, fw::Vec2& out)
{
    double xy[2];
    if (!conversionReadNumbers(cx, value, kXy, xy)) {
        return false;
    }
    out = fw::Vec2(static_cast<float>(xy[0]), static_cast<float>(xy[1]));
    return true;
}

// Strict reading: x, y and z must all be numbers. A failure leaves no exception pending and out
// unchanged, so this can be used to test whether a value is a vector.
bool readJsVec3(JSContext* cx, JS::HandleValue value, fw::Vec3& out)
{
    double xyz[3];
    if (!conversionReadNumbers(cx, value, kXyz, xyz)) {
        return false;
    }
    out = fw::Vec3(static_cast<float>(xyz[0]), static_cast<float>(xyz[1]), static_cast<float>(xyz[2]));
    return true;
}

bool toMat4(JSContext* cx, JS::HandleValue value, fw::Mat4& out)
{
    JS::RootedObject object(cx, value.isObject() ? &value.toObject() : nullptr);
    // The class is checked before the slot is read, since slot 0 of an object of another class
    // would hold something other than a matrix. The null last argument keeps JS_InstanceOf from
    // raising an error of its own; the one below is raised instead.
    const fw::Mat4* matrix = object && JS_InstanceOf(cx, object, mat4ScriptClass().getJsClass(), nullptr)
                                 ? JS::GetMaybePtrFromReservedSlot<fw::Mat4>(object, 0)
                                 : nullptr;
    if (!matrix) {
        return reportConversionError(cx, "input is not Mat4");
    }
    out = *matrix;
    return true;
}

bool toQuaternion(JSContext* cx, JS::HandleValue value, fw::Quaternion& out)
{
    constexpr const char* kError = "[Quaternion] Error parsing arguments";
    JS::RootedObject object(cx);
    // Null and undefined convert to a null object without failing, hence the second test. Other
    // primitives are wrapped, so the number 5 passes here and, having no x, y, z or w, ends as (0,
    // 0, 0, 0).
    if (!JS_ValueToObject(cx, value, &object) || !object) {
        return reportConversionError(cx, kError);
    }
    double xyzw[4];
    if (!readComponents(cx, object, kXyzw, xyzw)) {
        return reportConversionError(cx, kError);
    }
    // Non-numeric members have already become 0, so a NaN here was a real number value in the
    // script. Infinities are let through.
    for (double component : xyzw) {
        if (std::isnan(component)) {
            return reportConversionError(cx, kError);
        }
    }
    out.set(static_cast<float>(xyzw[0]), static_cast<float>(xyzw[1]), static_cast<float>(xyzw[2]),
            static_cast<float>(xyzw[3]));
    return true;
}

JSString* newScriptString(JSContext* cx, std::string_view bytes)
{
    // Each byte becomes one character of the same value; UTF-8 sequences are not decoded, so a
    // two-byte sequence gives two characters.
    JSString* string = JS_NewStringCopyN(cx, bytes.data(), bytes.size());
    if (!string) {
        JS_ClearPendingException(cx);
    }
    return string;
}

// The reverse of newScriptString, for characters up to 0xFF. Latin-1 has no room for larger ones;
// scriptStringToEscapedText keeps those. An empty result stands for a failure as well as for an
// empty string.
std::string scriptStringToText(JSContext* cx, JS::HandleString string)
{
    JS::UniqueChars bytes = JS_EncodeStringToLatin1(cx, string);
    if (!bytes) {
        JS_ClearPendingException(cx);
        return {};
    }
    // The length, not the terminator: a string may hold zero characters.
    return std::string(bytes.get(), JS_GetStringLength(string));
}

namespace {

// Each unit beyond 8 bits as its JSON escape, the others as they are.
void appendEscapedUnits(std::string& text, const char16_t* units, std::size_t length)
{
    for (std::size_t i = 0; i < length; ++i) {
        const char16_t unit = units[i];
        // A unit up to 0xFF is written as one raw byte, so the result is Latin-1 text and not
        // UTF-8.
        if (unit <= 0xFF) {
            text.push_back(static_cast<char>(unit));
            continue;
        }
        static constexpr char kHex[] = "0123456789abcdef";
        text += "\\u";
        for (int shift = 12; shift >= 0; shift -= 4) {
            text.push_back(kHex[(unit >> shift) & 0xF]);
        }
    }
}

}  // namespace

std::string scriptStringToEscapedText(JSContext* cx, JS::HandleString string)
{
    // Read where the engine keeps the characters, in one pass: a text of 8-bit characters (the
    // usual JSON text) is copied as it is. A string built from pieces is joined first. A large
    // text (a game's saved values, up to a gigabyte) is copied in steps that each mark the
    // progress of the work (JXScriptRuntime::markResultProgress); nothing else runs meanwhile, and
    // the engine's heap is only read.
    JSLinearString* linear = JS_EnsureLinearString(cx, string);
    if (!linear) {
        JS_ClearPendingException(cx);
        return {};
    }
    const std::size_t length = JS::GetLinearStringLength(linear);
    // The character pointers below lead into the engine's heap, so nothing up to the return may
    // allocate there or trigger a collection.
    const JS::AutoCheckCannotGC noGc;
    std::string text;
    // Exact for 8-bit text, only a lower bound otherwise, as an escaped unit takes six bytes.
    text.reserve(length);
    if (JS::LinearStringHasLatin1Chars(linear)) {
        const char* chars = reinterpret_cast<const char*>(JS::GetLatin1LinearStringChars(noGc, linear));
        for (std::size_t done = 0; done < length;) {
            const std::size_t step = std::min(length - done, JXScriptRuntime::kResultStepBytes);
            text.append(chars + done, step);
            done += step;
            JXScriptRuntime::markResultProgress();
        }
        return text;
    }
    const char16_t* units = JS::GetTwoByteLinearStringChars(noGc, linear);
    // Half as many units as bytes a step: each unit is two bytes to read.
    constexpr std::size_t kStepUnits = JXScriptRuntime::kResultStepBytes / 2;
    for (std::size_t done = 0; done < length;) {
        const std::size_t step = std::min(length - done, kStepUnits);
        appendEscapedUnits(text, units + done, step);
        done += step;
        JXScriptRuntime::markResultProgress();
    }
    return text;
}

std::string_view withoutByteOrderMark(std::string_view bytes)
{
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // substr shortens itself to the available bytes, so a text of fewer than three bytes simply
    // compares unequal.
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        bytes.remove_prefix(kByteOrderMark.size());
    }
    return bytes;
}

std::u16string widenSourceText(std::string_view bytes)
{
    bytes = withoutByteOrderMark(bytes);
    std::u16string text(bytes.size(), u'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Without the unsigned cast a byte from 0x80 up would be sign-extended where char is
        // signed: 0xE9 would become 0xFFE9 instead of 0x00E9.
        text[i] = static_cast<unsigned char>(bytes[i]);
    }
    return text;
}

// Lines are counted from 1, and a line end that closes the text opens no further line: "a\nb" and
// "a\nb\n" both give 2, and an empty text gives 1.
unsigned scriptLastLine(std::string_view bytes)
{
    bytes = withoutByteOrderMark(bytes);
    unsigned line = 1;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // A carriage return followed by a newline is skipped here and counted at the newline, so
        // the pair ends one line.
        const bool ends = bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'));
        if (ends && i + 1 < bytes.size()) {
            ++line;
        }
    }
    return line;
}

std::string_view scriptTextBeforeLine(std::string_view bytes, unsigned line)
{
    unsigned current = 1;
    for (std::size_t i = 0; i < bytes.size() && current < line; ++i) {
        // Stepping onto the newline makes the pair count once and keeps both of its characters in
        // the returned text.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            ++i;
        }
        if ((bytes[i] == '\n' || bytes[i] == '\r') && ++current == line) {
            return bytes.substr(0, i + 1);
        }
    }
    return line <= 1 ? bytes.substr(0, 0) : bytes;
}

std::string_view withoutClosingLineEnd(std::string_view bytes)
{
    // The newline must go first so that a "\r\n" pair is removed whole. Only one line end is
    // taken: "a\n\n" becomes "a\n".
    if (bytes.ends_with('\n')) {
        bytes.remove_suffix(1);
    }
    if (bytes.ends_with('\r')) {
        bytes.remove_suffix(1);
    }
    return bytes;
}

// Takes zero-terminated text, with null giving an empty result. Characters up to 0xFF become one
// byte, longer ones a single '?', and bytes that form no valid sequence are copied unchanged.
std::string utf8ToLatin1(const char* text)
{
    std::string result;
    if (!text) {
        return result;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    for (std::size_t i = 0; bytes[i] != 0;) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            result += static_cast<char>(lead);
            ++i;
            continue;
        }
        // Continuation bytes, and 0xC0 and 0xC1, which could only start overlong forms of ASCII,
        // get length 0 and so count as invalid.
        const int length = lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
        bool valid = length > 0;
        for (int k = 1; valid && k < length; ++k) {
            valid = (bytes[i + k] & 0xC0) == 0x80;  // a terminator fails here and ends the loop
        }
        if (!valid) {
            // Only the lead byte is consumed, so the scan resumes at the very next byte and a
            // valid character there is not lost.
            result += static_cast<char>(lead);
            ++i;
            continue;
        }
        // The bytes C3 A9 give (0x03 << 6) | 0x29 = 0xE9, which fits one byte. A longer sequence
        // is not decoded: 0x100 merely puts it past the limit, so it becomes '?'.
        const unsigned codePoint = length == 2 ? ((lead & 0x1Fu) << 6) | (bytes[i + 1] & 0x3Fu) : 0x100;
        result += codePoint <= 0xFF ? static_cast<char>(codePoint) : '?';
        i += static_cast<std::size_t>(length);
    }
    return result;
}
