#include "JXScriptConversion.h"

#include "JXBaseScriptContext.h"
#include "JXScriptRuntime.h"

#include <js/CharacterEncoding.h>
#include <js/ValueArray.h>
#include <jsapi.h>

#include <cmath>
#include <cstdint>
#include <limits>

JS::Value numberToScript(double value)
{
    if (std::isfinite(value) && value == std::trunc(value) && !(value == 0.0 && std::signbit(value)) &&
        value >= static_cast<double>(std::numeric_limits<std::int32_t>::min()) &&
        value <= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return JS::Int32Value(static_cast<std::int32_t>(value));
    }
    return JS::DoubleValue(value);
}

int truncateToInt(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

double numberOrZero(const JS::Value& value) { return value.isNumber() ? value.toNumber() : 0.0; }

JSObject* createJsColor3B(JSContext* cx, const fw::Color3B& color)
{
    JS::RootedObject object(cx, JS_NewPlainObject(cx));
    if (!object) {
        JS_ClearPendingException(cx);
        return nullptr;
    }
    const unsigned attributes = JSPROP_ENUMERATE | JSPROP_PERMANENT;
    if (!JS_DefineProperty(cx, object, "r", static_cast<int32_t>(color.r), attributes) ||
        !JS_DefineProperty(cx, object, "g", static_cast<int32_t>(color.g), attributes) ||
        !JS_DefineProperty(cx, object, "b", static_cast<int32_t>(color.b), attributes)) {
        JS_ClearPendingException(cx);
        return nullptr;
    }
    return object;
}

JSObject* createJsVec3(JSContext* cx, const fw::Vec3& value, const JXEmptyAxes& empty)
{
    JXBaseScriptContext* context = JXScriptRuntime::getInstance()->findContext(cx);
    JSObject* constructor = context ? context->getConstructor(JXBaseScriptContext::kConstructorVec3) : nullptr;
    if (!constructor) {
        return nullptr;
    }
    JS::RootedValue function(cx, JS::ObjectValue(*constructor));
    JS::RootedValueArray<3> arguments(cx);
    arguments[0].set(empty.x ? JS::NullValue() : numberToScript(value.x));
    arguments[1].set(empty.y ? JS::NullValue() : numberToScript(value.y));
    arguments[2].set(empty.z ? JS::NullValue() : numberToScript(value.z));
    JS::RootedObject object(cx);
    if (!JXScriptRuntime::reportCallResult(cx, JS::Construct(cx, function, arguments, &object))) {
        return nullptr;
    }
    return object;
}

namespace {

// One vector component as toVec3 reads it.
float componentOf(const JS::Value& value)
{
    if (value.isNumber()) {
        return static_cast<float>(value.toNumber());
    }
    if (value.isBoolean()) {
        return value.toBoolean() ? 1.0f : 0.0f;
    }
    return 0.0f;
}

}  // namespace

bool toVec3(JSContext* cx, JS::HandleValue value, fw::Vec3& out)
{
    if (!value.isObject()) {
        return false;
    }
    JS::RootedObject object(cx, &value.toObject());
    JS::RootedValue x(cx), y(cx), z(cx);
    const bool read = JS_GetProperty(cx, object, "x", &x) && JS_GetProperty(cx, object, "y", &y) &&
                      JS_GetProperty(cx, object, "z", &z);
    if (!JXScriptRuntime::reportCallResult(cx, read)) {
        return false;
    }
    out = fw::Vec3(componentOf(x), componentOf(y), componentOf(z));
    return true;
}

JSString* newScriptString(JSContext* cx, std::string_view bytes)
{
    JSString* string = JS_NewStringCopyN(cx, bytes.data(), bytes.size());
    if (!string) {
        JS_ClearPendingException(cx);
    }
    return string;
}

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

std::u16string widenSourceText(std::string_view bytes)
{
    std::u16string text(bytes.size(), u'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text[i] = static_cast<unsigned char>(bytes[i]);
    }
    return text;
}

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
        const int length = lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
        bool valid = length > 0;
        for (int k = 1; valid && k < length; ++k) {
            valid = (bytes[i + k] & 0xC0) == 0x80;  // a terminator fails here and ends the loop
        }
        if (!valid) {
            result += static_cast<char>(lead);
            ++i;
            continue;
        }
        const unsigned codePoint = length == 2 ? ((lead & 0x1Fu) << 6) | (bytes[i + 1] & 0x3Fu) : 0x100;
        result += codePoint <= 0xFF ? static_cast<char>(codePoint) : '?';
        i += static_cast<std::size_t>(length);
    }
    return result;
}
