/*
 * Turns script arguments into log lines, curve points and colours. The logging functions are one
 * template, instantiated with a LogKind, that joins the arguments' text, writes it to the debug
 * log and then passes it to the message hook of the context found for cx. The other two pass their
 * numbers through numberOrZero and leave the arithmetic to cubicBezierPoint and hsvToRgb. A wrong
 * argument count raises a script error only in HSVtoRGB; bezierPoint, and logging without
 * arguments, return undefined.
 */
#include "JXScriptGlobalFunctions.h"

#include "JXBaseScriptContext.h"
#include "JXDebugLog.h"
#include "JXGeometry.h"
#include "JXScriptConversion.h"
#include "JXScriptRuntime.h"

#include <js/Conversions.h>
#include <jsapi.h>

#include <cstdint>
#include <string>

namespace {

struct LogKind {
    const char* logPrefix;   // before the text in the debug log
    const char* hookPrefix;  // before the text for the message hook
};

// These need static storage, as logNative takes them by reference as template arguments.
constexpr LogKind kLog{"JS Log: ", ""};
constexpr LogKind kWarning{"JS Log Warning: ", "W: "};
constexpr LogKind kError{"JS Log Error: ", "E: "};

// Every argument's text followed by one space; an argument without a text (a symbol, an object
// whose toString throws) adds nothing.
std::string argumentsText(JSContext* cx, const JS::CallArgs& args)
{
    std::string text;
    for (unsigned i = 0; i < args.length(); ++i) {
        // Converting an object can run its own toString, and with it script code and a garbage
        // collection; the root keeps the resulting string alive while its text is copied.
        JS::RootedString string(cx, args[i].isString() ? args[i].toString() : JS::ToString(cx, args[i]));
        if (!string) {
            // The native goes on to return true, which must not happen with an exception still
            // pending. The skipped argument adds no space either: log("a", Symbol(), "b") gives "a
            // b ".
            JS_ClearPendingException(cx);
            continue;
        }
        text += scriptStringToText(cx, string);
        text += ' ';
    }
    return text;
}

// For example, warning("a", 1) writes "JS Log Warning: a 1 " to the debug log and sends "W: a 1 "
// to the hook.
template <const LogKind& Kind>
bool logNative(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    if (args.length() == 0) {
        return true;
    }
    const std::string text = argumentsText(cx, args);
    // Script text is a value, never the format: a "%" in it stays as it is.
    debugLog("%s%s", Kind.logPrefix, text.c_str());
    // Without a context for cx the line goes to the debug log alone.
    if (JXBaseScriptContext* context = JXScriptRuntime::getInstance()->findContext(cx)) {
        context->sendToMessageHook(Kind.hookPrefix + text);
    }
    return true;
}

bool hsvToRgbNative(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    // Reporting the error and returning false belong together: the false makes the engine throw
    // what was reported.
    if (args.length() != 3) {
        JS_ReportErrorASCII(cx, "expecting 3 arguments - H, S, V");
        return false;
    }
    const fw::Color3B color = hsvToRgb(static_cast<float>(numberOrZero(args[0])),
                                       static_cast<float>(numberOrZero(args[1])),
                                       static_cast<float>(numberOrZero(args[2])));
    // setObjectOrNull accepts a null pointer, which the script then sees as null; setObject would
    // need a real object.
    args.rval().setObjectOrNull(createJsColor3B(cx, color));
    return true;
}

bool bezierPointNative(JSContext* cx, unsigned argc, JS::Value* vp)
{
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setUndefined();
    if (args.length() != 5) {
        return true;
    }
    const float t = static_cast<float>(numberOrZero(args[0]));
    fw::Vec3 points[4];
    // Argument 0 is t, so point i sits at argument i + 1: the loop reads arguments 1 to 4, which
    // exist because the count of 5 was tested above.
    for (int i = 0; i < 4; ++i) {
        toVec3(cx, args[static_cast<unsigned>(i) + 1], points[i]);
    }
    const fw::Vec3 point = cubicBezierPoint(t, points[0], points[1], points[2], points[3]);
    args.rval().setObjectOrNull(createJsVec3(cx, point));
    return true;
}

// Each value is written as text followed by one space; nothing is written without one.
constexpr JXScriptFunctionDescription kGlobalFunctionDescriptions[] = {
    {"log", "value, ...more", "values of any kind, written to the log as one line after \"JS Log: \" (none: no line)", ""},
    {"warning", "value, ...more", "values of any kind, written as one line after \"JS Log Warning: \" (none: no line)", ""},
    {"error", "value, ...more", "values of any kind, written as one line after \"JS Log Error: \" (none: no line)", ""},
    {"bezierPoint", "t, p0, p1, p2, p3",
     "t: number, 0 at p0 to 1 at p3; p0, p3: Vec3, the curve's ends; p1, p2: Vec3, its control points (a point "
     "that is not a Vec3 counts as 0, 0, 0); with another number of arguments nothing happens",
     "the point of the cubic Bezier curve at t, a JSVec3 in the points' units"},
    {"HSVtoRGB", "h, s, v",
     "h: number, the hue as a fraction of the colour circle (0-1, 1 is 0 again); s, v: numbers, saturation and "
     "value 0-1",
     "the colour object {r, g, b}, integers 0-255"},
};

// Truncates, never rounds: 0.5 gives 127.5 and so 127. A channel above 1 wraps instead of stopping
// at 255: 2.0 gives 510, whose low byte is 254.
std::uint8_t globalFunctionsChannelByte(float channel)
{
    return truncateToLowByte(static_cast<double>(channel * 255.0f));
}

}  // namespace

// Stops at the first function that cannot be defined; those defined before it stay on the global.
// The numbers 1, 5 and 3 only set each function's "length", the natives count their arguments
// themselves.
bool defineGlobalFunctions(JSContext* cx, JS::HandleObject global)
{
    return JS_DefineFunction(cx, global, "log", logNative<kLog>, 1, 0) &&
           JS_DefineFunction(cx, global, "warning", logNative<kWarning>, 1, 0) &&
           JS_DefineFunction(cx, global, "error", logNative<kError>, 1, 0) &&
           JS_DefineFunction(cx, global, "bezierPoint", bezierPointNative, 5, 0) &&
           JS_DefineFunction(cx, global, "HSVtoRGB", hsvToRgbNative, 3, 0);
}

std::span<const JXScriptFunctionDescription> globalFunctionDescriptions() { return kGlobalFunctionDescriptions; }

fw::Color3B hsvToRgb(float h, float s, float v)
{
    // Grey is the starting point: with no saturation the hue is ignored and all three channels
    // keep v, so s = 0 and v = 0.5 give 127, 127, 127.
    float red = v;
    float green = v;
    float blue = v;
    if (s > 0.0f) {
        float degrees = h * 360.0f;
        // Keeps the sector below 6. A larger hue is not wrapped round: 1.25 also becomes 0
        // degrees.
        if (degrees >= 360.0f) {
            degrees = 0.0f;
        }
        // The circle is cut into six sectors of 60 degrees; i is the sector and f the way through
        // it. With h = 0.25 and s = v = 1: 90 degrees, sector 1.5, i = 1, f = 0.5, so p = 0, q =
        // 0.5, and case 1 yields 127, 255, 0.
        const float sector = degrees / 60.0f;
        const int i = truncateToInt(static_cast<double>(sector));
        const float f = sector - static_cast<float>(i);
        // Across a sector one channel stays at v and one at p, while the third falls from v to p
        // (q) or rises from p to v (t). That makes neighbouring sectors meet without a jump.
        const float p = v * (1.0f - s);
        const float q = v * (1.0f - s * f);
        const float t = v * (1.0f - s * (1.0f - f));
        switch (i) {
        case 0: red = v; green = t; blue = p; break;
        case 1: red = q; green = v; blue = p; break;
        case 2: red = p; green = v; blue = t; break;
        case 3: red = p; green = q; blue = v; break;
        case 4: red = t; green = p; blue = v; break;
        // Sector 5, from 300 degrees up to 360, and also the index a negative hue can give, such
        // as -3 for h = -0.5.
        default: red = v; green = p; blue = q; break;
        }
    }
    return fw::Color3B(globalFunctionsChannelByte(red), globalFunctionsChannelByte(green), globalFunctionsChannelByte(blue));
}
