#pragma once
// Natives put together from a class's receiver lookup and one operation on its engine object,
// for the many natives that read or set one value or do one thing:
//
//   JS_FN("worldAABB", objectGetter<entityOf, &JXEntityAssetCc::getWorldAABB>, 0, ...)
//   JS_FN("setVisible", objectSetter<entityOf, kOneFlag, &JXEntityAssetCc::setVisible>, 1, ...)
//   JS_FN("setEvent", objectNative<entityOf, kSetEventArguments, setEvent>, 2, ...)
//
// Find is the class's receiver lookup: a function of the call giving a pointer or shared pointer
// to the engine object, null for another receiver and once the object is gone. Each native checks
// the arguments as the expected arguments ask (count, then kinds), then looks for the object
// ("null reference" without one), then acts, as JXNativeCall.h sets out.
#include "JXNativeCall.h"

#include <functional>
#include <string_view>

// The native's arguments checked, then Act(call, object), whose result is the native's.
template <auto Find, const JXExpectedArguments& Expected, auto Act>
bool objectNative(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    const auto object = call.checked(Expected, Find);
    return object && Act(call, *object);
}

// No arguments; the result is Get's value of the object (a member function, or a function of the
// object), of the kind JXNativeCall::returnValue makes of it.
template <auto Find, auto Get>
bool objectGetter(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    const auto object = call.checked(kNoArguments, Find);
    return object && call.returnValue(std::invoke(Get, *object));
}

// The value of a setter's arguments, read as their kinds say: "b" a flag, "n" a number (as
// float), "s" a text, "nn" a vector of two numbers, "nnn" a vector of three, "nnnn" (the fourth
// optional) colour channels 0..255 with the alpha 255 when not given.
template <const JXExpectedArguments& Expected>
auto setterValue(const JXNativeCall& call)
{
    constexpr std::string_view kinds = Expected.kinds;
    if constexpr (kinds == "b") {
        return call.boolean(0);
    } else if constexpr (kinds == "n") {
        return call.number(0);
    } else if constexpr (kinds == "s") {
        return call.text(0);
    } else if constexpr (kinds == "nn") {
        return fw::Vec2(call.number(0), call.number(1));
    } else if constexpr (kinds == "nnn") {
        return fw::Vec3(call.number(0), call.number(1), call.number(2));
    } else {
        static_assert(kinds == "nnnn", "a setter reads a flag, a number, a text, two or three numbers or a colour");
        return fw::Color4F(call.number(0), call.number(1), call.number(2), call.count() == 4 ? call.number(3) : 255.0f);
    }
}

// The arguments checked, then Set(object, value) with their value (setterValue); the result is
// undefined.
template <auto Find, const JXExpectedArguments& Expected, auto Set>
bool objectSetter(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    const auto object = call.checked(Expected, Find);
    if (!object) {
        return false;
    }
    std::invoke(Set, *object, setterValue<Expected>(call));
    return true;
}

// The quiet forms, for classes whose natives do nothing without their object: the arguments
// checked, then, only when Find gives the object, Act(call, object) (its result the native's),
// Set(object, value); the result is undefined without the object.
template <auto Find, const JXExpectedArguments& Expected, auto Act>
bool objectNativeOrNothing(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check(Expected)) {
        return false;
    }
    const auto object = Find(call);
    return !object || Act(call, *object);
}

template <auto Find, const JXExpectedArguments& Expected, auto Set>
bool objectSetterOrNothing(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    if (!call.check(Expected)) {
        return false;
    }
    if (const auto object = Find(call)) {
        std::invoke(Set, *object, setterValue<Expected>(call));
    }
    return true;
}

// No arguments; the result is Get(object), Get being a function of what Find gives (null without
// the object) that reads its value without one.
template <auto Find, auto Get>
bool objectGetterOrDefault(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JXNativeCall call(cx, argc, vp);
    return call.check(kNoArguments) && call.returnValue(Get(Find(call)));
}

// The expected arguments of the usual setters.
constexpr JXExpectedArguments oneFlagArgument(const char* countText,
                                              const char* kindsText = "expecting boolean argument")
{
    return {.count = 1, .countText = countText, .kinds = "b", .kindsText = kindsText};
}
constexpr JXExpectedArguments oneNumberArgument(const char* countText,
                                                const char* kindsText = "expecting number argument")
{
    return {.count = 1, .countText = countText, .kinds = "n", .kindsText = kindsText};
}
constexpr JXExpectedArguments oneTextArgument(const char* countText,
                                              const char* kindsText = "expecting string argument")
{
    return {.count = 1, .countText = countText, .kinds = "s", .kindsText = kindsText};
}
// Three or four numbers, read as a colour.
constexpr JXExpectedArguments colorArguments(const char* countText, const char* kindsText = "expecting number arguments")
{
    return {.count = 3, .countText = countText, .kinds = "nnnn", .kindsText = kindsText, .optional = 1};
}
// Two numbers, or three.
constexpr JXExpectedArguments twoOrThreeNumberArguments(const char* countText,
                                                        const char* kindsText = "expecting number arguments")
{
    return {.count = 2, .countText = countText, .kinds = "nnn", .kindsText = kindsText, .optional = 1};
}
constexpr JXExpectedArguments threeNumberArguments(const char* countText,
                                                   const char* kindsText = "expecting number arguments")
{
    return {.count = 3, .countText = countText, .kinds = "nnn", .kindsText = kindsText};
}
