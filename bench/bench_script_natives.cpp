// The cost of a native call round trip against plain script doing the same work, both called
// from a script loop in the same engine: a "Quaternion" property read against a script getter,
// and Mat4.multiply against a script function multiplying two 16-element arrays. Each
// iteration runs a loop of kCalls calls; compare the per-item times of each pair.
#include "JXBaseScriptContext.h"
#include "JXScriptMat4.h"
#include "JXScriptQuaternion.h"
#include "JXScriptRuntime.h"
#include "ScriptBenchFolder.h"

#include <benchmark/benchmark.h>
#include <js/ValueArray.h>
#include <jsapi.h>

#include <memory>
#include <string>

namespace {

constexpr int kCalls = 1000;

const char* const kLoops = R"(
var quaternion = Quaternion.fromEuler(10, 20, 30);
var plain = { _x: quaternion.x, get x() { return this._x; } };
var matrixA = Mat4.createTranslation(1, 2, 3), matrixB = Mat4.createTranslation(4, 5, 6);
var arrayA = matrixA.arr, arrayB = matrixB.arr;

function multiply(a, b) {
    var r = new Array(16);
    for (var c = 0; c < 4; ++c) {
        for (var row = 0; row < 4; ++row) {
            r[c * 4 + row] = a[row] * b[c * 4] + a[4 + row] * b[c * 4 + 1] + a[8 + row] * b[c * 4 + 2] +
                             a[12 + row] * b[c * 4 + 3];
        }
    }
    return { arr: r };
}

function nativeRead(n) { var s = 0; for (var i = 0; i < n; ++i) { s += quaternion.x; } return s; }
function scriptRead(n) { var s = 0; for (var i = 0; i < n; ++i) { s += plain.x; } return s; }
function nativeMultiply(n) { var m; for (var i = 0; i < n; ++i) { m = Mat4.multiply(matrixA, matrixB); } return m; }
function scriptMultiply(n) { var m; for (var i = 0; i < n; ++i) { m = multiply(arrayA, arrayB); } return m; }
)";

// A context with the two classes and the loops, on start-up scripts in a temporary folder.
class BenchContext : public JXBaseScriptContext {
public:
    BenchContext()
    {
        {
            JSAutoRealm realm(getJsContext(), getGlobalObject());
            installMat4Class(getJsContext(), getGlobalObject());
            installQuaternionClass(getJsContext(), getGlobalObject());
        }
        init();
        evaluate(kLoops);
    }
};

void runLoop(benchmark::State& state, const char* function)
{
    bench::ScriptFolder folder("natives");
    auto context = std::make_unique<BenchContext>();
    JSContext* cx = context->getJsContext();
    {
        JSAutoRealm realm(cx, context->getGlobalObject());
        JS::RootedValueArray<1> arguments(cx);
        arguments[0].setInt32(kCalls);
        JS::RootedValue result(cx);
        for (auto _ : state) {
            if (!context->callMethodResult(context->getGlobalObject(), function, arguments, &result, false)) {
                state.SkipWithError("the loop failed");
                break;
            }
            benchmark::DoNotOptimize(result.get().asRawBits());
        }
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
    context.reset();
    // The next benchmark's context starts on a collected heap (as the script tests do).
    JS_GC(cx);
}

void BM_QuaternionPropertyNative(benchmark::State& state) { runLoop(state, "nativeRead"); }
void BM_QuaternionPropertyScript(benchmark::State& state) { runLoop(state, "scriptRead"); }
void BM_Mat4MultiplyNative(benchmark::State& state) { runLoop(state, "nativeMultiply"); }
void BM_Mat4MultiplyScript(benchmark::State& state) { runLoop(state, "scriptMultiply"); }

}  // namespace

BENCHMARK(BM_QuaternionPropertyNative);
BENCHMARK(BM_QuaternionPropertyScript);
BENCHMARK(BM_Mat4MultiplyNative);
BENCHMARK(BM_Mat4MultiplyScript);
