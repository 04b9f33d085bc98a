// Script components on real scripts: compilation and construction, the hooks and their
// arguments, touches through the view's input entry point, and signals in and out. Also the
// base component's dispatch of script values.
#include "platform/fixtures/GLTestSupport.h"
#include "script/fixtures/ScriptEntitySupport.h"
#include "script/fixtures/ScriptTestSupport.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "JXComponent.h"
#include "JXEntityAssetCc.h"
#include "JXScreenScene3D.h"
#include "fixtures/JXRecordingComponent.h"
#include "fixtures/JXRecordingModel.h"
#include "JXAllModelClasses.h"
#include "JXAttributeBool.h"
#include "JXComponentDelay.h"
#include "JXComponentFactory.h"
#include "JXComponentScript.h"
#include "JXModelAsset.h"
#include "JXModelAssetUnitActor.h"
#include "JXModelComponentDelay.h"
#include "JXModelComponentScript.h"
#include "JXModelEntityAsset.h"
#include "JXModelScene.h"
#include "JXPObjectTouchHandler.h"
#include "JXScriptContext.h"
#include "JXScriptRuntime.h"
#include "os/WindowsStandIns.h"

#include <js/GCAPI.h>
#include <js/Object.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr float kStep = 1.0f / 60;

// A bool input and a bool output on the model ("In" and "Out" unless named).
template <class Model>
void addPorts(const std::shared_ptr<Model>& model, const char* input = "In", const char* output = "Out")
{
    (new JXAttributeBool(input, model.get()))->setConnectionType(JXBaseAttribute::kConnectionInput, true);
    (new JXAttributeBool(output, model.get()))->setConnectionType(JXBaseAttribute::kConnectionOutput, true);
}

std::shared_ptr<JXModelComponentScript> scriptModel(const std::string& name, const std::string& script)
{
    auto model = JXModelComponentScript::create();
    model->setName(name);
    model->setScript(script);
    addPorts(model);
    return model;
}

// A script model in a scene of its own, both known to the model controller, so that error lines
// name the scene.
std::shared_ptr<JXModelComponentScript> scriptModelInScene(int sceneId, const std::string& sceneName, int id,
                                                            const std::string& name, const std::string& script)
{
    auto scene = JXModelScene::create();
    scene->setId(sceneId);
    scene->setName(sceneName);
    auto model = scriptModel(name, script);
    model->setId(id);
    scene->addChild(model);
    JXModelController::getInstance()->addModel(scene);
    JXModelController::getInstance()->addModel(model);
    return model;
}

// Counts the touches it is offered; claims them.
struct LaterTouchHandler : JXPObjectTouchHandler {
    bool onTouchBegan(fw::Touch*, fw::Event*) override
    {
        ++began;
        return true;
    }
    void onTouchMoved(fw::Touch*, fw::Event*) override {}
    void onTouchEnded(fw::Touch*, fw::Event*) override {}
    int began = 0;
};

class ComponentScriptTest : public ScriptTest {
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        view = fwtest::offscreenView(1136, 640);
        if (view) {
            fwtest::runScene(fw::Scene::create());
        }
        usePlayerContext = true;
        ASSERT_TRUE(context().evaluate("var calls = [];"));
    }
    void TearDown() override
    {
        if (view) {
            view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
            view->setFrameSize(1136, 640);
        }
        ScriptTest::TearDown();
    }

    JXComponentScript* make(const std::shared_ptr<JXModelComponentScript>& model)
    {
        return dynamic_cast<JXComponentScript*>(createRuntimeComponent(model));
    }
    // An asset entity placing an asset of the given component models, on a screen of its own.
    JXEntityAssetCc* entity(std::initializer_list<std::shared_ptr<JXModelComponent>> components)
    {
        screen = JXScreenScene3D::create(JXModelScene::create());
        return makeAssetEntity(components, screen);
    }
    void release(JXEntityAssetCc* entity)
    {
        entity->release();
        screen->release();
    }
    // Calls the function with the value of the script expression, in the global's realm.
    template <class Use>
    void withValue(const std::string& expression, Use use)
    {
        ASSERT_TRUE(context().evaluate("var __value = (" + expression + ");"));
        JSAutoRealm realm(cx(), context().getGlobalObject());
        JS::RootedValue value(cx());
        ASSERT_TRUE(JS_GetProperty(cx(), context().getGlobalObject(), "__value", &value));
        use(JS::HandleValue(value));
    }
    void press(double x, double y)
    {
        view->handleMouseMove(x, y);
        view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS);
    }

    fw::GLView* view = nullptr;
    JXScreenScene3D* screen = nullptr;
};

TEST_F(ComponentScriptTest, TheScriptRunsInsideTheFixedWrapperText)
{
    EXPECT_EQ(JXScriptContext::componentScriptSource("var a = 1;"),
              "function root() { var component = new ComponentScript();var a = 1;\n"
              "if (typeof init === \"function\") { component.init = init; }if (typeof start === \"function\") { "
              "component.start = start; }if (typeof onRemove === \"function\") { component.onRemove = onRemove; }if "
              "(typeof update === \"function\") { component.update = update; }if (typeof signal === \"function\") { "
              "component.signal = signal; }return [component]; } root();");
}

// A script pasted from a file saved with a UTF-8 byte-order mark runs as if it had none.
TEST_F(ComponentScriptTest, AByteOrderMarkBeforeTheScriptIsDropped)
{
    logLines.clear();
    JXComponentScript* made = make(scriptModel("Signed", "\xEF\xBB\xBF" "calls.push('signed');\r\n"));
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(has(logLines, "[JSAPI] ComponentScript compiling error"));
    EXPECT_EQ(json("calls"), R"(["signed"])");
    made->release();
}

TEST_F(ComponentScriptTest, OneCompilationPerModelAndOneObjectPerComponent)
{
    auto model = scriptModel("Brain", "calls.push('ran'); var n = 0;"
                                      " component.count = function () { return ++n; }; calls.push(component);");
    JXComponentScript* first = make(model);
    JXComponentScript* second = make(model);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(playerContext().getCompileCount(), 1);
    // Each run has its own top-level variables: counting on one leaves the other's count alone.
    EXPECT_EQ(json("[calls[0], calls[2], calls[1].count(), calls[1].count(), calls[3].count()]"),
              R"(["ran","ran",1,2,1])");
    ASSERT_TRUE(first->getJsObject() && second->getJsObject());
    EXPECT_NE(first->getJsObject(), second->getJsObject());
    EXPECT_STREQ(JS::GetClass(first->getJsObject())->name, "ComponentScript");
    EXPECT_EQ(first->getModel(), model);
    EXPECT_FALSE(first->isActive());
    first->release();
    second->release();
}

// A script that cannot make its component gives none; the components it made are released with
// the autorelease pool (the sanitizer build sees a leak otherwise).
TEST_F(ComponentScriptTest, AScriptThatMakesNoComponentGivesNone)
{
    const struct {
        const char* script;
        const char* logLine;
    } cases[] = {
        {"var = ;", "[JSAPI] ComponentScript compiling error"},
        {"throw new Error('boom');", "[JSAPI] ComponentScript execution error"},
        {"new ComponentScript(); return 5;", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        logLines.clear();
        EXPECT_EQ(make(scriptModel("Bad", c.script)), nullptr);
        if (c.logLine) {
            EXPECT_TRUE(has(logLines, c.logLine));
        }
    }
    EXPECT_EQ(outcome("typeof new ComponentScript()"), "\"object\"");
}

// component.entity() at a script's top level, where its component has no entity yet, ends the
// script without an error and leaves it without hooks: a line names the script and that line, and
// says why when the call that ended it does.
TEST_F(ComponentScriptTest, AScriptEndedAtItsTopLevelWithoutAnErrorNamesWhere)
{
    const std::string ended = "JS Error [scene: Level 2, component: Early, line: 2] - the script's top level ended "
                              "there without an error, and none of its hooks will run";
    const std::pair<const char*, std::string> cases[] = {
        {"var speed = 2;\nvar me = component.entity();\nfunction update(dt) {}\n",
         ended + " (entity() on a component without an entity, as a script's own is before init)"},
        {"var speed = 2;\nvar shown = new Animation(null, component);\nfunction update(dt) {}\n", ended},
    };
    int id = 4712;
    for (const auto& [script, line] : cases) {
        SCOPED_TRACE(script);
        auto early = scriptModelInScene(id - 4712 + 901, "Level 2", id, "Early", script);
        ++id;
        logLines.clear();
        EXPECT_EQ(make(early), nullptr);
        EXPECT_EQ(logLines, (std::vector<std::string>{line, "[JSAPI] ComponentScript execution error"}));
    }
}

// A return at a script's top level ends it before the player takes its hooks: one line names the
// script and the return's line, whatever else the return gives and however the script's last line
// ends; a script with several returns there names them all, the engine not saying which it was.
// An error before the return still names its own line, and a script that runs to its end says
// nothing but the engine's warnings about its own lines.
TEST_F(ComponentScriptTest, AScriptWhoseTopLevelReturnsEarlyNamesTheScript)
{
    const std::string place = "JS Error [scene: Level 3, component: Waiting, line: ";
    const auto returned = [&place](int line) {
        return place + std::to_string(line) + "] - the script's top level returned before its end (a return outside "
                                              "any function), and none of its hooks will run";
    };
    const struct {
        const char* script;
        bool made;
        std::vector<std::string> lines;
    } cases[] = {
        {"var ready = false;\nif (!ready) return;\nfunction update(dt) {}\n", false, {returned(2)}},
        {"function update(dt) {}\nif (!globalThis.ready) return 5; // not yet", false, {returned(2)}},
        {"function update(dt) {}\nif (!globalThis.ready) return /* not yet */", false, {returned(2)}},
        {"function update(dt) {}\nif (!globalThis.ready) { try { return; } finally { calls.push('f'); } }", false,
         {returned(2)}},
        {"var a = 1;\nif (a) { error('at', a); return; }", false, {"JS Log Error: at 1 ", returned(2)}},
        {"var a = 1;\n\nnotDefined();\nreturn;", false,
         {place + "3] - notDefined is not defined", "[JSAPI] ComponentScript execution error"}},
        {"function update(dt) {}\nif (globalThis.ready) return; // ready is not set", true, {}},
        // The engine's warning of code after a return names the script's own line, once; the
        // player's appended text is no line of the script.
        {"return;\nvar a = 1;\nerror(a);\nfunction init() {}", false,
         {place + "3] - unreachable code after return statement", returned(1)}},
        {"function update(dt) {\n  return;\n  error('never');\n}", true,
         {place + "3] - unreachable code after return statement"}},
        {"function init() {}\r\rreturn;\r", false, {returned(3)}},
        // Returns of its functions are none of its top level's.
        {"function update(dt) {\n  return dt;\n}\nvar f = () => { return 1; };\n"
         "switch (f()) { case 1: return; }\nclass A { m() { return 2; } }",
         false, {returned(5)}},
        {"var a = 1;\nif (a > 2) return;\nwhile (a) { return; }\nfunction init() {}\nreturn;", false,
         {"JS Error [scene: Level 3, component: Waiting] - the script's top level returned before its end (a return "
          "outside any function, on line 2, 3 or 5), and none of its hooks will run"}},
        // The component itself, returned as if the script had to: it is made with the hooks the
        // script set on it, as every player made it; its top-level functions are not taken.
        {"function update(dt) {}\nreturn component;\n", true, {}},
        {"component.update = function (dt) {};\nreturn component;", true, {}},
        {"return new ComponentScript();", true, {}},
        {"component = 5;", false, {}},
    };
    int id = 4720;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        auto model = scriptModelInScene(id - 4720 + 902, "Level 3", id, "Waiting", c.script);
        ++id;
        logLines.clear();
        JXComponentScript* made = make(model);
        EXPECT_EQ(made != nullptr, c.made);
        EXPECT_EQ(logLines, c.lines);
        if (made) {
            made->release();
        }
    }
}

// An error at a script's very end (something left open, or the last statement) names the
// script's last line, whatever ends it, for a component script (whose source the player's own
// text follows) and for a start-up script alike, with the engine's message about the script's own
// text. A brace that closes no brace of the script, and so the function the player wraps it in, is
// named as such, on its line: where the rest then fails to compile, and where it compiles with
// the player's text in a function the script left open, which no return of the script ended.
TEST_F(ComponentScriptTest, AnErrorAtAScriptsEndNamesItsLastLine)
{
    const struct {
        const char* last;
        const char* message;
    } cases[] = {
        {"/* note", "unterminated comment"},
        {"function update(dt) {", "missing } after function body"},
        {"var b = (a +", "expected expression, got end of script"},
        {"var b = a.", "missing name after . operator"},
        {"var s = `abc", "`` literal not terminated before end of script"},
        {"var s = 'abc", "'' "},
        {"throw new Error('at the end')", "at the end"},
    };
    const std::pair<const char*, const char*> ends[] = {{"LF", "\n"}, {"CRLF", "\r\n"}, {"CR", "\r"}, {"none", ""}};
    int id = 4800;
    for (const auto& c : cases) {
        for (const auto& [name, end] : ends) {
            const std::string script = std::string("var a = 1;") + (*end ? end : "\n") + c.last + end;
            SCOPED_TRACE(std::string(c.last) + " ending " + name);
            logLines.clear();
            EXPECT_EQ(make(scriptModelInScene(id - 4800 + 950, "Level 4", id, "Last", script)), nullptr);
            ++id;
            ASSERT_FALSE(logLines.empty());
            EXPECT_EQ(logLines[0].rfind("JS Error [scene: Level 4, component: Last, line: 2] - ", 0), 0u) << logLines[0];
            EXPECT_NE(logLines[0].find(c.message), std::string::npos) << logLines[0];
            logLines.clear();
            EXPECT_FALSE(context().evaluate(script, "scripts/init.js"));
            ASSERT_FALSE(logLines.empty());
            EXPECT_EQ(logLines[0].rfind("JS Error [scripts/init.js, line: 2] - ", 0), 0u) << logLines[0];
            EXPECT_NE(logLines[0].find(c.message), std::string::npos) << logLines[0];
        }
    }
    const std::string brace = "the script has a } that closes no { of its own";
    const std::pair<const char*, std::vector<std::string>> braces[] = {
        {"var a = 1;\n}\nfunction update(dt) {}\n",
         {"JS Error [scene: Level 4, component: Last, line: 2] - " + brace, "[JSAPI] ComponentScript compiling error"}},
        // The error the engine finds after it, in the script's own text, is the brace's (a return
        // there is outside any function).
        {"var a = 1;\n}\nreturn 5;\n",
         {"JS Error [scene: Level 4, component: Last, line: 2] - " + brace, "[JSAPI] ComponentScript compiling error"}},
        {"function f() {\r\n  f();\r\n}}\r\nvar q = ;\r\n",
         {"JS Error [scene: Level 4, component: Last, line: 3] - " + brace, "[JSAPI] ComponentScript compiling error"}},
        // A second brace, at the top level after the wrapper's function, is no error of its own:
        // the first is named, as jxpack names it.
        {"var a = 1;\n\n}\n\n}\nvar b;\n",
         {"JS Error [scene: Level 4, component: Last, line: 3] - " + brace, "[JSAPI] ComponentScript compiling error"}},
        {"function f() {\n} }\n// }\n}\n",
         {"JS Error [scene: Level 4, component: Last, line: 2] - " + brace, "[JSAPI] ComponentScript compiling error"}},
        {"}\nfunction update(dt) {\n",
         {"JS Error [scene: Level 4, component: Last, line: 1] - " + brace + ", and none of its hooks will run"}},
        {"if (globalThis.never) return;\nvar a = 1; } function update(dt) {\n",
         {"JS Error [scene: Level 4, component: Last, line: 2] - " + brace + ", and none of its hooks will run"}},
    };
    for (const auto& [script, lines] : braces) {
        SCOPED_TRACE(script);
        logLines.clear();
        EXPECT_EQ(make(scriptModelInScene(id - 4800 + 950, "Level 4", id, "Last", script)), nullptr);
        ++id;
        EXPECT_EQ(logLines, lines);
    }
}

// The early return is one line for all the entities made from a script, and one more once the
// script is compiled again.
TEST_F(ComponentScriptTest, AnEarlyReturnIsLoggedOncePerCompiledScript)
{
    auto waiting = scriptModelInScene(940, "Level 5", 4790, "Waiting", "var a = 1;\nreturn;\n");
    const std::string line = "JS Error [scene: Level 5, component: Waiting, line: 2] - the script's top level returned "
                             "before its end (a return outside any function), and none of its hooks will run";
    logLines.clear();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(make(waiting), nullptr);
    }
    EXPECT_EQ(logLines, std::vector<std::string>{line});
    playerContext().clear();
    logLines.clear();
    EXPECT_EQ(make(waiting), nullptr);
    EXPECT_EQ(make(waiting), nullptr);
    EXPECT_EQ(logLines, std::vector<std::string>{line});
}

// A script whose top level would not end while the player is closing is stopped after the grace
// period: no component, and the stop's own line in place of an execution error. The loop gives up
// after ten seconds, so that a stop that does not come fails instead of hanging.
TEST_F(ComponentScriptTest, AScriptStoppedBecauseThePlayerIsClosingGivesNoComponentAndNoError)
{
    logLines.clear();
    JXScriptRuntime::setCloseGraceForTesting(std::chrono::milliseconds(100));
    fw::win::requestClose(nullptr);
    JXComponentScript* made = nullptr;
    {
        const InterruptTicker ticker;
        made = make(scriptModel("Endless", "var end = Date.now() + 10000; while (Date.now() < end) {}"));
    }
    fw::win::clearCloseRequest();
    JXScriptRuntime::setCloseGraceForTesting(JXScriptRuntime::kCloseGrace);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(count(logLines, "JXScriptRuntime - the player is closing: script stopped ["), 1);
    EXPECT_FALSE(has(logLines, "[JSAPI] ComponentScript execution error"));
    JXComponentScript* next = make(scriptModel("Next", ""));
    EXPECT_NE(next, nullptr);
    if (next) {
        next->release();
    }
}

TEST_F(ComponentScriptTest, LifecycleHooksAndAFrameSizeChangeReachTheScriptInOrder)
{
    if (!view) GTEST_SKIP() << "no EGL offscreen context";
    JXEntityAssetCc* owner = entity({scriptModel("Brain", R"(
        function init() { calls.push("init"); }
        function start() { calls.push("start"); }
        function update(dt) { calls.push("update " + dt.toFixed(4)); }
        function onRemove() { calls.push("onRemove"); }
        component.screenResize = function (w, h) { calls.push("resize " + w + " " + h); };)")});
    owner->initComponents();
    owner->startComponents();
    owner->updateComponents(kStep);
    view->setFrameSize(800, 600);
    owner->updateComponents(kStep);
    owner->updateComponents(kStep);
    owner->removeComponent(owner->getComponentByName("Brain"));
    owner->updateComponents(kStep);
    EXPECT_EQ(json("calls"),
              R"(["init","start","update 0.0167","resize 800 600","update 0.0167","update 0.0167","onRemove"])");
    EXPECT_TRUE(owner->getComponents().empty());
    release(owner);
}

// Integral floats pass as integer numbers, others (and -0) as doubles; vectors as JSVec2 and
// JSVec3 objects; script values unchanged. The port is named, the sender is its script object.
TEST_F(ComponentScriptTest, SignalsReachTheScriptWithValuesOfTheirKind)
{
    JXComponentScript* receiver = make(scriptModel("Receiver", R"(
        function signal(port, value, sender) {
            globalThis.port = port; globalThis.value = value; globalThis.sender = sender;
        })"));
    JXComponentScript* sender = make(scriptModel("Sender", ""));
    ASSERT_TRUE(receiver && sender);
    JXBaseAttribute* in = receiver->getModel()->getAttribute("In");
    auto readValue = [&](JS::MutableHandleValue out) {
        JSAutoRealm realm(cx(), context().getGlobalObject());
        ASSERT_TRUE(JS_GetProperty(cx(), context().getGlobalObject(), "value", out));
    };

    const struct {
        float sent;
        bool integer;
    } numbers[] = {{2.0f, true}, {2.5f, false}, {-0.0f, false}, {3e9f, false}};
    for (const auto& n : numbers) {
        SCOPED_TRACE(n.sent);
        receiver->onFloatSignal(sender, in, n.sent);
        JS::RootedValue value(cx());
        readValue(&value);
        EXPECT_EQ(value.isInt32(), n.integer);
        ASSERT_TRUE(value.isNumber());
        EXPECT_EQ(value.toNumber(), n.sent);
        EXPECT_EQ(std::signbit(value.toNumber()), std::signbit(n.sent));
    }
    EXPECT_EQ(json("port"), "\"In\"");
    JSObject* senderObject = sender->getJsObject();
    {
        JSAutoRealm realm(cx(), context().getGlobalObject());
        JS::RootedValue seen(cx());
        ASSERT_TRUE(JS_GetProperty(cx(), context().getGlobalObject(), "sender", &seen));
        EXPECT_TRUE(seen.isObject() && &seen.toObject() == senderObject);
    }

    receiver->onBoolSignal(sender, in, true);
    EXPECT_EQ(json("value"), "true");
    receiver->onStringSignal(sender, in, "a\xE9");
    EXPECT_EQ(number("value === 'a\\u00e9' ? 1 : 0"), 1);
    receiver->onVec2Signal(sender, in, fw::Vec2(1, 2));
    EXPECT_EQ(json("[value instanceof JSVec2, value]"), R"([true,{"x":1,"y":2}])");
    receiver->onVec3Signal(sender, in, fw::Vec3(1, 2, 3.5f));
    EXPECT_EQ(json("[value instanceof JSVec3, value]"), R"([true,{"x":1,"y":2,"z":3.5}])");
    receiver->onEntitySignal(sender, in, nullptr);
    EXPECT_EQ(json("value"), "null");
    ASSERT_TRUE(context().evaluate("var sent = {a: 1};"));
    withValue("sent", [&](JS::HandleValue value) { receiver->onScriptValue(sender, in, value); });
    EXPECT_EQ(number("value === sent ? 1 : 0"), 1);
    receiver->release();
    sender->release();
}

// "signal" is not quiet: each call to a script without it logs the warning. Lifecycle hooks are.
TEST_F(ComponentScriptTest, AMissingSignalFunctionWarnsAtEveryCallAndMissingHooksAreQuiet)
{
    JXComponentScript* component = make(scriptModel("Quiet", ""));
    ASSERT_NE(component, nullptr);
    JXBaseAttribute* in = component->getModel()->getAttribute("In");
    component->init();
    component->start();
    component->update(kStep);
    component->onBoolSignal(nullptr, in, true);
    component->onFloatSignal(nullptr, in, 1.0f);
    EXPECT_EQ(count(hookLines, "W: [JSAPI]: method \"signal\" not found"), 2);
    EXPECT_EQ(hookLines.size(), 2u);
    // The log also names the script that lacks it; the quiet hooks give no such line.
    EXPECT_EQ(count(logLines, "JS Warning [component: Quiet] - the script defines no \"signal\" function: the call "
                              "is skipped"),
              2);
    EXPECT_EQ(count(logLines, "the script defines no"), 2);
    JS::RootedValue answer(cx());
    withValue("7", [&](JS::HandleValue value) { component->callRequested("Speed", value, nullptr, &answer); });
    EXPECT_TRUE(answer.isUndefined());
    EXPECT_EQ(hookLines.size(), 2u);
    component->release();

    // In an asset, the line names it as a script error does.
    auto asset = JXModelAssetUnitActor::create();
    asset->setName("Hero");
    auto model = scriptModel("Mover", "");
    asset->addChild(model);
    component = make(model);
    ASSERT_NE(component, nullptr);
    logLines.clear();
    component->onBoolSignal(nullptr, model->getAttribute("In"), true);
    EXPECT_EQ(count(logLines, "JS Warning [asset: Hero, component: Mover] - the script defines no \"signal\""), 1);
    component->release();
}

TEST_F(ComponentScriptTest, RequestedAnswersForTheComponent)
{
    JXComponentScript* component = make(scriptModel("Answering", R"(
        component.requested = function (name, value, requester) { return name + " " + value + " " + requester; };)"));
    ASSERT_NE(component, nullptr);
    JS::RootedValue answer(cx());
    withValue("7", [&](JS::HandleValue value) { component->callRequested("Speed", value, nullptr, &answer); });
    ASSERT_TRUE(answer.isString());
    JS::RootedString text(cx(), answer.toString());
    EXPECT_EQ(scriptStringToText(cx(), text), "Speed 7 null");
    component->release();
}

// Touches through the view: the script's answer decides, a hidden entity lets the touch pass, a
// top-level touchBegan that the script never set on its component is not called.
TEST_F(ComponentScriptTest, TouchBeganAnswersDecideWhetherTheTouchIsClaimed)
{
    if (!view) GTEST_SKIP() << "no EGL offscreen context";
    const struct {
        const char* script;
        bool hidden;
        bool claimed;
        const char* calls;
    } cases[] = {
        {"component.touchBegan = function (at, id) { calls.push('began ' + at.x + ' ' + at.y + ' ' + id); };"
         "component.touchEnded = function (at, id) { calls.push('ended ' + at.x + ' ' + at.y); };",
         false, true, R"(["began 100 40 0","ended 100 40"])"},
        {"component.touchBegan = function () { calls.push('began'); return false; };"
         "component.touchEnded = function () { calls.push('ended'); };",
         false, false, R"(["began"])"},
        {"component.touchBegan = function () { calls.push('began'); };", true, false, "[]"},
        {"function touchBegan() { calls.push('top-level'); }", false, true, "[]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        ASSERT_TRUE(context().evaluate("calls = [];"));
        JXEntityAssetCc* owner = entity({scriptModel("Toucher", c.script)});
        auto* component = dynamic_cast<JXComponentScript*>(owner->getComponentByName("Toucher"));
        ASSERT_NE(component, nullptr);
        component->enableTouch(true, 1);
        LaterTouchHandler later;
        later.registerTouchListener(2);
        owner->setVisible(!c.hidden);

        press(100, 40);
        view->handleMouseButton(GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE);
        EXPECT_EQ(later.began, c.claimed ? 0 : 1);
        EXPECT_EQ(json("calls"), c.calls);
        release(owner);
    }
}

// emitSignal sends on the model's output port of that name: a boolean reaches an ordinary
// component's bool input, a script receiver gets the value itself.
TEST_F(ComponentScriptTest, EmitSignalSendsOnTheNamedOutputOnly)
{
    auto sender = scriptModel("Sender", "");
    auto receiver = scriptModel("Receiver", "function signal(port, value) { calls.push(port + ' ' + value); }");
    auto ordinary = JXRecordingModel::create();
    ordinary->setName("Ordinary");
    addPorts(ordinary, "PIn", "POut");
    sender->getAttribute("Out")->connect(ordinary->getAttribute("PIn"));
    sender->getAttribute("Out")->connect(receiver->getAttribute("In"));
    JXEntityAssetCc* owner = entity({sender, receiver, ordinary});
    JXComponent* sending = owner->getComponentByName("Sender");

    withValue("true", [&](JS::HandleValue value) {
        sending->emitSignal("Out", value);
        sending->emitSignal("No Such Port", value);
    });
    EXPECT_EQ(dynamic_cast<JXRecordingComponent&>(*owner->getComponentByName("Ordinary")).getRecordedCalls(),
              std::vector<std::string>{"bool PIn true"});
    EXPECT_EQ(json("calls"), R"(["In true"])");
    release(owner);
}

// The base component gives each kind of script value to the typed input of that kind; anything
// else reaches nothing.
TEST_F(ComponentScriptTest, ScriptValuesReachTheTypedInputOfTheirKind)
{
    auto model = JXRecordingModel::create();
    addPorts(model, "PIn", "POut");
    JXComponent* component = createRuntimeComponent(model);
    auto& recording = dynamic_cast<JXRecordingComponent&>(*component);
    JXBaseAttribute* in = model->getAttribute("PIn");
    const struct {
        const char* value;
        const char* reached;
    } cases[] = {
        {"true", "bool PIn true"},
        {"3", "float PIn 3"},
        {"3.5", "float PIn 3.5"},
        {"'a'", "string PIn a"},
        {"({x: 1, y: 2})", "vec2 PIn 1 2"},
        {"({x: 1, y: 2, z: 3})", "vec3 PIn 1 2 3"},
        {"({x: 'a'})", nullptr},
        {"({x: 1, y: 2, z: 'a'})", nullptr},
        {"undefined", nullptr},
        {"null", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const std::size_t before = recording.getRecordedCalls().size();
        withValue(c.value, [&](JS::HandleValue value) { component->onScriptValue(nullptr, in, value); });
        if (c.reached) {
            ASSERT_EQ(recording.getRecordedCalls().size(), before + 1);
            EXPECT_EQ(recording.getRecordedCalls().back(), c.reached);
        } else {
            EXPECT_EQ(recording.getRecordedCalls().size(), before);
        }
    }
    component->release();
}

}  // namespace

// The compiled script is cached per model until clear; a script that does not compile is tried
// again for every component; errors name the model's scene and the script's own line.
TEST_F(ComponentScriptTest, CompilationIsCachedUntilClearAndErrorsNameTheScriptsLine)
{
    auto thrower =
        scriptModelInScene(900, "Level 1", 4711, "Director", "var a = 1;\nvar b = 2;\nthrow new Error('boom');");
    EXPECT_EQ(make(thrower), nullptr);
    EXPECT_TRUE(has(logLines, "JS Error [scene: Level 1, component: Director, line: 3] - boom"));
    EXPECT_TRUE(has(logLines, "[JSAPI] ComponentScript execution error"));
    EXPECT_EQ(playerContext().getCompileCount(), 1);

    auto broken = scriptModel("Broken", "var = ;");
    logLines.clear();
    EXPECT_EQ(make(broken), nullptr);
    EXPECT_EQ(make(broken), nullptr);
    EXPECT_EQ(count(logLines, "[JSAPI] ComponentScript compiling error"), 2);
    EXPECT_EQ(count(logLines, "missing variable name"), 2);  // the engine's own error

    auto good = scriptModel("Good", "");
    make(good)->release();
    make(good)->release();
    EXPECT_EQ(playerContext().getCompileCount(), 2);
    playerContext().clear();
    make(good)->release();
    EXPECT_EQ(playerContext().getCompileCount(), 3);
}

// Game scripts that do odd things with the class: none crashes, none leaks (sanitizer build).
TEST_F(ComponentScriptTest, OrphanComponentsGoWithTheFrameAndAReplacedClassMakesNoComponent)
{
    ASSERT_TRUE(context().evaluate("var orphans = []; for (var i = 0; i < 1000; ++i) orphans.push(new ComponentScript());"));
    JXComponentScript* kept = make(scriptModel("Kept", "var mine = 7; component.mine = function () { return mine; };"));
    ASSERT_NE(kept, nullptr);
    fw::AutoreleasePool::getInstance().clear();
    EXPECT_EQ(number("orphans.length"), 1000);
    EXPECT_NE(kept->getJsObject(), nullptr);
    JS::RootedObject keptObject(cx(), kept->getJsObject());
    JS::RootedValue result(cx());
    EXPECT_TRUE(context().callMethodResult(keptObject, "mine", JS::HandleValueArray::empty(), &result, false));
    EXPECT_EQ(result.isNumber() ? result.toNumber() : 0, 7);
    kept->release();

    ASSERT_TRUE(context().evaluate("ComponentScript = function () { this.fake = true; };"));
    EXPECT_EQ(make(scriptModel("Fooled", "")), nullptr);
}

// Hooks that fail are logged at every call and hold up no other component: one that is not a
// function, one that throws.
TEST_F(ComponentScriptTest, FailingHooksAreLoggedEveryStepAndOthersKeepUpdating)
{
    JXEntityAssetCc* owner = entity({scriptModel("NotAFunction", "component.update = 5;"),
                                     scriptModel("Thrower", "function update() { throw new Error('boom'); }"),
                                     scriptModel("Counter", "function update() { calls.push('tick'); }")});
    owner->initComponents();
    owner->startComponents();
    logLines.clear();
    for (int i = 0; i < 3; ++i) {
        owner->updateComponents(kStep);
    }
    EXPECT_EQ(count(logLines, "not a function"), 3);
    EXPECT_EQ(count(logLines, "boom"), 3);
    EXPECT_EQ(json("calls"), R"(["tick","tick","tick"])");
    release(owner);
}

// A delay holds script objects for its delay (rooted: a collection meanwhile keeps one that
// nothing else holds) and then hands the very objects to a script receiver.
TEST_F(ComponentScriptTest, ADelayPassesAScriptObjectOnUnchanged)
{
    auto sender = scriptModel("Sender", "");
    auto receiver =
        scriptModel("Receiver", "function signal(port, value) { calls.push(value.tag + ' ' + (value === kept)); }");
    auto delay = JXModelComponentDelay::create();
    sender->getAttribute("Out")->connect(delay->getIn());
    delay->getOut()->connect(receiver->getAttribute("In"));
    JXEntityAssetCc* owner = entity({sender, delay, receiver});
    ASSERT_TRUE(context().evaluate("var kept = {tag: 'kept'};"));
    for (const char* expression : {"({tag: 'fresh'})", "kept"}) {
        withValue(expression, [&](JS::HandleValue value) { owner->getComponentByName("Sender")->emitSignal("Out", value); });
    }
    ASSERT_TRUE(context().evaluate("__value = null;"));
    JS_GC(cx());
    for (int step = 1; step < 30; ++step) owner->updateComponents(kStep);
    EXPECT_EQ(json("calls"), "[]");
    owner->updateComponents(kStep);
    EXPECT_EQ(json("calls"), R"(["fresh false","kept true"])");
    release(owner);
}
