#pragma once
// The rules every native function of a script class follows, in one helper made first thing:
//
//   JXEntityAssetCc* entityOf(const JXNativeCall& call)
//   {
//       return call.engineObject<JXEntityAssetCc>(entityScriptClass());
//   }
//
//   bool entityMoveBy(JSContext* cx, unsigned argc, JS::Value* vp)
//   {
//       JXNativeCall call(cx, argc, vp);            // the result is undefined from here on
//       auto* entity = call.checked({.count = 3, .countText = "expecting 3 arguments", .kinds = "nnn",
//                                    .kindsText = "expecting number arguments"}, entityOf);
//       if (!entity) {
//           return false;                           // the failure is reported
//       }
//       ...
//       return call.returnNumber(distance);
//   }
//
// Checks come in the order count, kinds, engine object unless a class says otherwise; checked
// makes the three in that order, check the first two. A native
// ends in one of three ways: a reported error (fail: the literal text, which the script can
// catch and which is logged when uncaught), a silent stop (stop: the engine ends the running
// script, nothing catchable, nothing logged), or a quiet result (succeed with null, undefined
// or nothing done).
//
// The engine object is read only when the receiver (this) is an object of the native's own
// class or of a class that shares the native; any other receiver, such as a plain object a
// script borrowed the function onto, has no engine object.
//
// The engine leaves the callee in the result slot until it is set (a native that "returns
// undefined" by leaving it would hand the script the function itself), so the helper sets the
// result to undefined at once; after that the callee is gone. The global of the running native
// is JS::CurrentGlobalOrNull (natives run in their own realm).
#include "JXJsObject.h"
#include "JXScriptClass.h"
#include "JXScriptConversion.h"
#include "JXScriptRuntime.h"

#include <js/Array.h>
#include <js/CallArgs.h>
#include <js/Object.h>
#include <js/PropertyAndElement.h>
#include <jsapi.h>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

// What a native asks of its arguments: count of them, or up to count + optional; the text a
// different count reports; the kinds of the first arguments, one letter each ('n' number,
// 'b' boolean, 's' string, 'o' object), a letter past the arguments given asking nothing (so
// "nnnn" with count 3 and optional 1 asks for three or four numbers); the text a different kind
// reports (the count text when none is given). The default asks for no arguments.
struct JXExpectedArguments {
    unsigned count = 0;
    const char* countText = "expecting 0 arguments";
    const char* kinds = "";
    const char* kindsText = nullptr;
    unsigned optional = 0;
};

inline constexpr JXExpectedArguments kNoArguments{};

class JXNativeCall {
public:
    JXNativeCall(JSContext* cx, unsigned argc, JS::Value* vp) : m_cx(cx), m_args(JS::CallArgsFromVp(argc, vp))
    {
        m_args.rval().setUndefined();
    }

    JXNativeCall(const JXNativeCall&) = delete;
    JXNativeCall& operator=(const JXNativeCall&) = delete;

    JSContext* cx() const { return m_cx; }
    const JS::CallArgs& args() const { return m_args; }
    unsigned count() const { return m_args.length(); }
    // Undefined past the arguments given.
    JS::HandleValue argument(unsigned index) const { return m_args.get(index); }
    JS::MutableHandleValue result() const { return m_args.rval(); }

    // Kinds: a number is an integer or floating value (not a boolean, string, null or
    // undefined); a boolean a true boolean; a string a string; an object an object other than
    // null.
    bool isNumber(unsigned index) const { return argument(index).isNumber(); }
    bool isBoolean(unsigned index) const { return argument(index).isBoolean(); }
    bool isString(unsigned index) const { return argument(index).isString(); }
    bool isObject(unsigned index) const { return argument(index).isObject(); }
    // Arguments first .. first + n - 1 are all numbers.
    bool areNumbers(unsigned first, unsigned n) const
    {
        for (unsigned i = first; i < first + n; ++i) {
            if (!isNumber(i)) {
                return false;
            }
        }
        return true;
    }

    // The argument at index is of the kind the letter names (see JXExpectedArguments); an
    // unknown letter matches nothing.
    bool isKind(unsigned index, char kind) const
    {
        switch (kind) {
        case 'n':
            return isNumber(index);
        case 'b':
            return isBoolean(index);
        case 's':
            return isString(index);
        case 'o':
            return isObject(index);
        default:
            return false;
        }
    }

    // The count, then the kinds, as expected asks; the first check that fails reports its text
    // and gives false.
    bool check(const JXExpectedArguments& expected) const
    {
        if (count() < expected.count || count() > expected.count + expected.optional) {
            return fail(expected.countText);
        }
        for (unsigned i = 0; expected.kinds[i] != '\0' && i < count(); ++i) {
            if (!isKind(i, expected.kinds[i])) {
                return fail(expected.kindsText ? expected.kindsText : expected.countText);
            }
        }
        return true;
    }

    // check, then the engine object find(*this) gives (a pointer or shared pointer), reporting
    // "null reference" when it gives none; find runs only once the arguments passed. Null after
    // a reported failure: the native then returns false.
    template <class Find>
    auto checked(const JXExpectedArguments& expected, Find&& find) const -> decltype(find(*this))
    {
        if (!check(expected)) {
            return nullptr;
        }
        auto object = find(*this);
        if (!object) {
            fail("null reference");
        }
        return object;
    }

    // Readings of arguments whose kind was checked. Numbers come as double, narrowed to float
    // unless a class says otherwise; integers through the saturating truncation (NaN gives 0);
    // strings as 8-bit text.
    float number(unsigned index) const { return static_cast<float>(argument(index).toNumber()); }
    double numberAsDouble(unsigned index) const { return argument(index).toNumber(); }
    int integer(unsigned index) const { return truncateToInt(argument(index).toNumber()); }
    bool boolean(unsigned index) const { return argument(index).toBoolean(); }
    std::string text(unsigned index) const
    {
        JS::RootedString string(m_cx, argument(index).toString());
        return scriptStringToText(m_cx, string);
    }

    // The receiver as an object, or null (a primitive or missing this).
    JSObject* receiver() const { return m_args.thisv().isObject() ? &m_args.thisv().toObject() : nullptr; }

    // The engine object of a receiver of the wrapper class own, as T (a class derived from
    // JXJsObject whose objects make wrappers of own); null for any other receiver and once the
    // engine object is gone.
    template <class T>
    T* engineObject(const JXScriptClass& own) const
    {
        JSObject* object = receiver();
        return own.isClassOf(object) ? static_cast<T*>(JS::GetMaybePtrFromReservedSlot<JXJsObject>(object, 0))
                                     : nullptr;
    }
    // The same for a native shared by the wrapper classes listed.
    template <class T>
    T* engineObject(std::initializer_list<const JXScriptClass*> classes) const
    {
        for (const JXScriptClass* scriptClass : classes) {
            if (T* object = engineObject<T>(*scriptClass)) {
                return object;
            }
        }
        return nullptr;
    }
    // The same for a native that any wrapper class may carry: the engine object when it is a T.
    template <class T>
    T* anyEngineObject() const
    {
        JSObject* object = receiver();
        const JXScriptClass* scriptClass = object ? JXScriptClass::find(JS::GetClass(object)) : nullptr;
        if (!scriptClass || !scriptClass->isWrapperClass()) {
            return nullptr;
        }
        return dynamic_cast<T*>(JS::GetMaybePtrFromReservedSlot<JXJsObject>(object, 0));
    }
    // What a receiver of the owning class own holds in slot 0 (a value class's engine value),
    // null for any other receiver and for an object without one (the prototype).
    template <class T>
    T* ownedValue(const JXScriptClass& own) const
    {
        JSObject* object = receiver();
        return own.isClassOf(object) ? JS::GetMaybePtrFromReservedSlot<T>(object, 0) : nullptr;
    }

    // The new object of a class's own constructor: the object the new operator asked for, or
    // (called without new) a new object with the class's prototype. Null when the engine cannot
    // make it (its error is pending: return false).
    JSObject* constructedObject(const JXScriptClass& scriptClass) const
    {
        if (!m_args.isConstructing()) {
            JS::RootedObject prototype(m_cx, scriptClass.getPrototype());
            return JS_NewObjectWithGivenProto(m_cx, scriptClass.getJsClass(), prototype);
        }
        return JS_NewObjectForConstructor(m_cx, scriptClass.getJsClass(), m_args);
    }

    // A reported error: text as it is (never a format), replacing any exception pending.
    bool fail(const char* text) const
    {
        JS_ClearPendingException(m_cx);
        JS_ReportErrorASCII(m_cx, "%s", text);
        return false;
    }
    // A silent stop: the running script ends, nothing to catch, nothing logged here (the place,
    // and what stopped it when given, are kept for a caller that must say why its script ended).
    bool stop(const char* why = nullptr) const
    {
        JS_ClearPendingException(m_cx);
        JXScriptRuntime::noteSilentStop(m_cx, why);
        return false;
    }

    // Results. Each returns true so that a native can end with it.
    bool returnNumber(double value) const
    {
        m_args.rval().set(numberToScript(value));
        return true;
    }
    bool returnBool(bool value) const
    {
        m_args.rval().setBoolean(value);
        return true;
    }
    bool returnNull() const
    {
        m_args.rval().setNull();
        return true;
    }
    // A new string of the bytes; false when the engine cannot make it (its error is pending).
    bool returnText(std::string_view bytes) const
    {
        JSString* string = JS_NewStringCopyN(m_cx, bytes.data(), bytes.size());
        if (!string) {
            return false;
        }
        m_args.rval().setString(string);
        return true;
    }
    // An object, null for none (the creating conversions give null when they fail).
    bool returnObject(JSObject* object) const
    {
        m_args.rval().setObjectOrNull(object);
        return true;
    }
    // An engine object as its wrapper, null when it has none.
    bool returnWrapper(const JXJsObject* object) const { return returnObject(object ? object->getJsObject() : nullptr); }
    // A result of the value's own kind: a bool a boolean, any other arithmetic value a number,
    // a text a string, an engine object (a pointer to a class derived from JXJsObject) its
    // wrapper, and the vectors, quaternions, matrices, boxes, rectangles and colours the objects
    // of JXScriptConversion.h.
    template <class Value>
    bool returnValue(const Value& value) const
    {
        if constexpr (std::is_same_v<Value, bool>) {
            return returnBool(value);
        } else if constexpr (std::is_arithmetic_v<Value>) {
            return returnNumber(value);
        } else if constexpr (std::is_convertible_v<const Value&, std::string_view>) {
            return returnText(value);
        } else if constexpr (std::is_pointer_v<Value>) {
            static_assert(std::is_base_of_v<JXJsObject, std::remove_cv_t<std::remove_pointer_t<Value>>>);
            return returnWrapper(value);
        } else if constexpr (std::is_same_v<Value, fw::Vec3>) {
            return returnObject(createJsVec3(m_cx, value));
        } else if constexpr (std::is_same_v<Value, fw::Vec2>) {
            return returnObject(createJsVec2(m_cx, value));
        } else if constexpr (std::is_same_v<Value, fw::Quaternion>) {
            return returnObject(createJsQuaternion(m_cx, value));
        } else if constexpr (std::is_same_v<Value, fw::Mat4>) {
            return returnObject(createJsMat4(m_cx, value));
        } else if constexpr (std::is_same_v<Value, fw::AABB>) {
            return returnObject(createJsAabb(m_cx, value));
        } else if constexpr (std::is_same_v<Value, fw::OBB>) {
            return returnObject(createJsObb(m_cx, value));
        } else if constexpr (std::is_same_v<Value, fw::Rect>) {
            return returnObject(createJsRect(m_cx, value));
        } else if constexpr (std::is_same_v<Value, fw::Ray>) {
            return returnObject(createJsRay(m_cx, value));
        } else if constexpr (std::is_same_v<Value, fw::Color4B>) {
            return returnObject(createJsColor4B(m_cx, value));
        } else {
            static_assert(std::is_same_v<Value, fw::Color3B>, "a value without a script form");
            return returnObject(createJsColor3B(m_cx, value));
        }
    }
    // A new array of n elements from index 0, element i being makeElement(i) (a JS::Value);
    // false when the engine cannot make it (its error is pending).
    template <class MakeElement>
    bool returnList(std::size_t n, MakeElement makeElement) const
    {
        JS::RootedObject array(m_cx, JS::NewArrayObject(m_cx, n));
        if (!array) {
            return false;
        }
        JS::RootedValue element(m_cx);
        for (std::size_t i = 0; i < n; ++i) {
            element = makeElement(i);
            if (!JS_DefineElement(m_cx, array, static_cast<uint32_t>(i), element, JSPROP_ENUMERATE)) {
                return false;
            }
        }
        m_args.rval().setObject(*array);
        return true;
    }

private:
    JSContext* m_cx;
    JS::CallArgs m_args;
};
