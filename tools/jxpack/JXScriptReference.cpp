#include "JXScriptReference.h"

#include "JXScriptClass.h"
#include "JXScriptContext.h"
#include "JXScriptConversion.h"
#include "JXScriptGlobalFunctions.h"
#include "JXScriptRuntime.h"
#include "os/DebugOutput.h"

#include <js/PropertyDescriptor.h>
#include <jsapi.h>
#include <jsfriendapi.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <sstream>
#include <vector>

namespace {

const char* const kIntroduction =
    "# Script reference\n"
    "\n"
    "What the game's scripts find on the global object: the global functions, then the script classes\n"
    "in the order the player puts them there (before \"scripts/init.js\" runs), each with how a script\n"
    "gets its objects and what each of its functions takes and gives.\n"
    "\n"
    "## A component script: its hooks and its input\n"
    "\n"
    "A script component (`JXModelComponentScript`) runs its script once for each entity that shows its\n"
    "asset; in the script, `component` is its ComponentScript object. The player calls the functions\n"
    "the script defines under these names:\n"
    "\n"
    "| hook | when | arguments |\n"
    "|---|---|---|\n"
    "| `init()` | once, in the frame after the entity is made | |\n"
    "| `start()` | once, right after `init` | |\n"
    "| `update(dt)` | every frame | dt: number, 1/60 (seconds) |\n"
    "| `signal(port, value, sender)` | a value reaches one of its input ports | port: string, the input port's "
    "name; value: what was sent (a boolean, a number, a JSVec2, a JSVec3, a string, an Entity or any script "
    "value); sender: the sending component's object |\n"
    "| `onRemove()` | its entity goes | |\n"
    "\n"
    "The player takes these functions once the script's top level has run to its end: a `return` outside\n"
    "any function ends it there and none of its hooks run; the log names the script and the return's line\n"
    "(\"the script's top level returned before its end ...\"), once until the script is loaded again,\n"
    "however many entities are made from it. The engine does not say which return it was: a script with\n"
    "several returns outside its functions has them all named (\"on line 2, 3 or 5\"). A script that\n"
    "returns `component` itself there keeps what it set on `component`, but not these functions. The\n"
    "script is the body of a function the player wraps it in: a `}` that closes no `{` of the script\n"
    "closes that function, and none of its hooks run; unless the script has another error besides, the\n"
    "log names the brace's line (\"the script has a } that closes no { of its own\"). A script component\n"
    "held by a UI screen never runs (jxpack warns of it); a 3D scene's own script components run as an\n"
    "entity's do.\n"
    "\n"
    "These are called only when the script sets them on `component` itself (`component.touchBegan =\n"
    "function (location, id) { ... };`; a function of that name at the top of the script is not enough):\n"
    "\n"
    "| hook | when | arguments |\n"
    "|---|---|---|\n"
    "| `screenResize(width, height)` | before an update, when the window's size has changed | width, height: "
    "numbers, the window's new size in pixels |\n"
    "| `requested(port, value, asker)` | a script linked to this one asks with `attribute(port, [value])` | "
    "port: string, the name of this component's port the asker is linked to; value: what the asker gave; "
    "asker: the asking component's object; what it returns is the answer |\n"
    "| `touchBegan(location, id)` | a touch or click begins, after `component.enableTouch()` | location: "
    "JSVec2, in window points from the top left; id: number; returning false leaves the touch to others |\n"
    "| `touchMove(location, id)`, `touchEnded(location, id)` | the touch it took moves, ends | as "
    "`touchBegan` |\n"
    "\n"
    "Input reaches a script through the attributes its model declares (under `\"declared\"` in\n"
    "jxpack's description): one with `\"connectionType\": 1` is an input port, one with `2` an output\n"
    "port (`component.emitSignal(name, value)` sends on it). Another component of the same asset\n"
    "links an output to the input port; a keyboard button sends `true` on its \"Pressed\" when its key\n"
    "goes down and `false` when it comes up:\n"
    "\n"
    "    { \"class\": \"JXModelComponentScript\", \"id\": 32, \"attributes\": { \"Name\": \"mover\" },\n"
    "      \"declared\": [ { \"name\": \"Left\", \"className\": \"JXAttributeBool\", \"connectionType\": 1 } ],\n"
    "      \"script\": \"var left = false;\\nfunction signal(port, value, sender) {\\n    if (port == \\\"Left\\\") left = value;\\n}\\n\" },\n"
    "    { \"class\": \"JXModelComponentKeyButton\", \"id\": 33, \"attributes\": { \"Name\": \"left arrow\", \"Button\": 16777234 },\n"
    "      \"links\": { \"Pressed\": [ { \"model\": 32, \"attribute\": \"Left\" } ] } }\n"
    "\n"
    "The README's \"A script and its input\" gives the whole example, played on its first 3D scene.\n"
    "\n"
    "Promises and `async` functions work as in a browser: their reactions (a `then`, what follows an\n"
    "`await`) run at the end of the hook or start-up script that made them, before the player goes on,\n"
    "not in a later frame. A promise rejected with no handler by then is logged as an error is, with\n"
    "the asset or scene, the component and the line (\"uncaught promise rejection: ...\"). Reactions\n"
    "that queue one another without end freeze the game as an endless loop does. Waiting reactions\n"
    "take room in the script heap: a hook that queues more than it holds (some tens of thousands)\n"
    "stops with an \"out of memory\" error line, the reactions queued until then run, and the next\n"
    "hooks have the heap back.\n"
    "\n"
    "## How to read the tables\n"
    "\n"
    "- `f(a, [b])`: `b` may be left out; `f(...values)`: any number of values. A function with\n"
    "  several rows in its first column takes any one of those forms. A function called with other\n"
    "  arguments fails with an error that says what it expects (\"expecting 3 arguments - x,y,z\n"
    "  position\"); uncaught, it is logged with the asset or scene, the component and the line.\n"
    "- Kinds: a number, a boolean (`true` or `false`, not 0 or 1), a string; Vec3 is any object with\n"
    "  the numbers `x`, `y`, `z` (a missing one reads 0), Vec2 one with `x`, `y`. Vectors the player\n"
    "  gives are made by the constructors \"scripts/init.js\" defines (`JSVec3`, `JSVec2`, and\n"
    "  `JSAABB`, `JSOBB`, `JSRay`, `JSRect` for boxes, rays and rectangles); a colour object is\n"
    "  `{r, g, b}` or `{r, g, b, a}` with integers 0-255. At the top level of \"scripts/init.js\" and\n"
    "  \"scripts/Event.js\", which run at start before the player has taken those constructors, a\n"
    "  function that gives a vector, box, ray, Mat4 or Quaternion gives null (`System.screenSize()`,\n"
    "  `Quaternion.fromEuler(0, 90, 0)`): call it in a function that the player or a hook calls later.\n"
    "- Units: positions and distances are in model units (one is 50 scene or design points) and\n"
    "  angles in degrees, unless a row says otherwise; screen positions are in points with the origin\n"
    "  at the top left. Colours are integers 0-255 or fractions 0-1 as each row says.\n"
    "- An object whose entity, component or widget is gone answers \"null reference\" (or the quiet\n"
    "  result its row gives).\n"
    "- A function with nothing in its result column gives `undefined`.\n"
    "- \"Ends the running script\": the hook or promise reaction that made the call stops there, with no\n"
    "  error line, nothing for a `catch` to take and no `finally` run, and the player goes on. A promise\n"
    "  reaction so ended (what follows an `await` included) leaves its promise pending: an `await` of it\n"
    "  never resumes and its `then` callbacks never run, while the other reactions and the next frames\n"
    "  run as before. At the top level of a component script or of a start-up script the log names the\n"
    "  line; a start-up script so ended stops the game as an error in it does.\n"
    "\n"
    "Generated from the player's own registrations; do not edit. After changing a script class:\n"
    "\n"
    "    build/tools/jxpack --script-classes > docs/script-reference.md\n";

struct Member {
    enum class Kind { kFunction, kProperty, kReadOnlyProperty, kWriteOnlyProperty };
    std::string name;
    Kind kind = Kind::kFunction;
    unsigned arguments = 0;
};

// What the context installed for one class (or the global functions) and what its description
// says of it.
struct InstalledClass {
    std::string name;
    bool constructible = false;
    std::vector<Member> statics;
    std::vector<Member> members;
    const JXScriptClassDescription* description = nullptr;
};

std::string keyText(JSContext* cx, JS::Handle<JS::PropertyKey> key)
{
    if (!key.isString()) {
        return {};
    }
    JS::Rooted<JSString*> text(cx, key.toString());
    return scriptStringToText(cx, text);
}

bool isNoConstructor(JSObject* function) { return function && JS_IsNativeFunction(function, scriptNoConstructor); }

// The own properties of the object that are functions or accessors, in definition order; the
// names in skip left out.
std::vector<Member> membersOf(JSContext* cx, JS::Handle<JSObject*> object, std::initializer_list<const char*> skip)
{
    std::vector<Member> members;
    JS::RootedIdVector keys(cx);
    if (!js::GetPropertyKeys(cx, object, JSITER_OWNONLY | JSITER_HIDDEN, &keys)) {
        JS_ClearPendingException(cx);
        return members;
    }
    JS::Rooted<JS::PropertyKey> key(cx);
    JS::Rooted<mozilla::Maybe<JS::PropertyDescriptor>> found(cx);
    for (std::size_t i = 0; i < keys.length(); ++i) {
        key = keys[i];
        const std::string name = keyText(cx, key);
        if (name.empty() || std::find(skip.begin(), skip.end(), name) != skip.end() ||
            !JS_GetOwnPropertyDescriptorById(cx, object, key, &found) || found.get().isNothing()) {
            JS_ClearPendingException(cx);
            continue;
        }
        const JS::PropertyDescriptor& descriptor = *found.get();
        Member member{name};
        if (descriptor.isAccessorDescriptor()) {
            member.kind = isNoConstructor(descriptor.setter())   ? Member::Kind::kReadOnlyProperty
                          : isNoConstructor(descriptor.getter()) ? Member::Kind::kWriteOnlyProperty
                                                                 : Member::Kind::kProperty;
        } else if (descriptor.hasValue() && descriptor.value().isObject() &&
                   JS_ObjectIsFunction(&descriptor.value().toObject())) {
            member.arguments = JS_GetFunctionArity(JS_GetObjectFunction(&descriptor.value().toObject()));
        } else {
            continue;
        }
        members.push_back(member);
    }
    return members;
}

// The global functions, then every script class on the context's global object in the order of
// installation.
std::vector<InstalledClass> installedClasses(JSContext* cx, JS::Handle<JSObject*> global)
{
    static const JXScriptClassDescription kGlobalDescription{"", globalFunctionDescriptions()};
    std::vector<InstalledClass> classes;
    JS::Rooted<JSObject*> holder(cx, JS_NewPlainObject(cx));
    if (holder && defineGlobalFunctions(cx, holder)) {
        classes.push_back(
            {.name = "", .statics = {}, .members = membersOf(cx, holder, {}), .description = &kGlobalDescription});
    }
    JS::RootedIdVector keys(cx);
    if (!js::GetPropertyKeys(cx, global, JSITER_OWNONLY | JSITER_HIDDEN, &keys)) {
        JS_ClearPendingException(cx);
        return classes;
    }
    JS::Rooted<JS::PropertyKey> key(cx);
    for (std::size_t i = 0; i < keys.length(); ++i) {
        key = keys[i];
        const std::string name = keyText(cx, key);
        const JXScriptClass* scriptClass = JXScriptClass::findByName(name);
        if (!scriptClass || !scriptClass->getPrototype()) {
            continue;
        }
        JS::Rooted<JSObject*> prototype(cx, scriptClass->getPrototype());
        JS::Rooted<JSObject*> constructor(cx, JS_GetConstructor(cx, prototype));
        if (!constructor) {
            JS_ClearPendingException(cx);
            continue;
        }
        classes.push_back({.name = name,
                           .constructible = !isNoConstructor(constructor),
                           .statics = membersOf(cx, constructor, {"length", "name", "prototype"}),
                           .members = membersOf(cx, prototype, {"constructor"}),
                           .description = scriptClass->getDescription()});
    }
    JS_ClearPendingException(cx);
    return classes;
}

// Runs use on what a script context of the player installs, its log lines kept out of the debug
// output.
void withInstalledClasses(const std::function<void(const std::vector<InstalledClass>&)>& use)
{
    fw::setDebugOutputSink([](const std::string&) {});
    {
        JXScriptRuntime::getInstance();
        JXScriptContext context;
        JSContext* cx = context.getJsContext();
        JSAutoRealm realm(cx, context.getGlobalObject());
        use(installedClasses(cx, context.getGlobalObject()));
    }
    fw::setDebugOutputSink(nullptr);
}

std::vector<std::string_view> split(std::string_view text, std::string_view separator)
{
    std::vector<std::string_view> parts;
    if (text.empty()) {
        return parts;
    }
    for (std::size_t at = 0;;) {
        const std::size_t next = text.find(separator, at);
        parts.push_back(text.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at));
        if (next == std::string_view::npos) {
            return parts;
        }
        at = next + separator.size();
    }
}

bool isParameterName(std::string_view name)
{
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

// One parameter reads as a name, "[name]" or "...name".
bool isParameter(std::string_view parameter)
{
    if (parameter.size() > 2 && parameter.front() == '[' && parameter.back() == ']') {
        return isParameterName(parameter.substr(1, parameter.size() - 2));
    }
    if (parameter.starts_with("...")) {
        return isParameterName(parameter.substr(3));
    }
    return isParameterName(parameter);
}

bool isRequired(std::string_view parameter) { return !parameter.starts_with("[") && !parameter.starts_with("..."); }

// A table cell: a "|" would end it.
std::string cell(std::string_view text)
{
    std::string escaped;
    for (char c : text) {
        if (c == '|') {
            escaped += '\\';
        }
        escaped += c;
    }
    return escaped;
}

// Each form of the call as code ("`setPosition(x, y, z)`"), one line each.
std::string callForms(const std::string& prefix, const JXScriptFunctionDescription& description)
{
    std::string forms;
    const std::vector<std::string_view> alternatives = split(description.parameters, " | ");
    if (alternatives.empty()) {
        return "`" + prefix + description.name + "()`";
    }
    for (std::string_view form : alternatives) {
        forms += (forms.empty() ? "`" : "<br>`") + prefix + description.name + "(" + std::string(form) + ")`";
    }
    return forms;
}

// The description of that name (a function's or a property's), or null.
template <class Description>
const Description* findDescription(std::span<const Description> descriptions, const std::string& name)
{
    const auto found = std::find_if(descriptions.begin(), descriptions.end(),
                                    [&name](const Description& d) { return name == d.name; });
    return found == descriptions.end() ? nullptr : &*found;
}

void writeFunctions(std::ostream& out, const std::string& prefix, const std::vector<Member>& members,
                    std::span<const JXScriptFunctionDescription> descriptions)
{
    bool any = false;
    for (const Member& member : members) {
        if (member.kind != Member::Kind::kFunction) {
            continue;
        }
        if (!any) {
            out << "\n| function | arguments | result |\n|---|---|---|\n";
            any = true;
        }
        const JXScriptFunctionDescription* description = findDescription(descriptions, member.name);
        if (!description) {
            out << "| `" << prefix << member.name << "` | (not described) | |\n";
            continue;
        }
        out << "| " << callForms(prefix, *description) << " | " << cell(description->arguments) << " | "
            << cell(description->result) << " |\n";
    }
}

void writeProperties(std::ostream& out, const std::vector<Member>& members,
                     std::span<const JXScriptPropertyDescription> descriptions)
{
    bool any = false;
    for (const Member& member : members) {
        if (member.kind == Member::Kind::kFunction) {
            continue;
        }
        if (!any) {
            out << "\n| property | |\n|---|---|\n";
            any = true;
        }
        const char* access = member.kind == Member::Kind::kReadOnlyProperty    ? " (read-only)"
                             : member.kind == Member::Kind::kWriteOnlyProperty ? " (write-only)"
                                                                               : "";
        const JXScriptPropertyDescription* description = findDescription(descriptions, member.name);
        out << "| `" << member.name << "`" << access << " | "
            << cell(description ? description->text : "(not described)") << " |\n";
    }
}

void writeClass(std::ostream& out, const InstalledClass& installed)
{
    const JXScriptClassDescription empty{"", {}};
    const JXScriptClassDescription& description = installed.description ? *installed.description : empty;
    if (installed.name.empty()) {
        out << "\n## Global functions\n";
        writeFunctions(out, "", installed.members, description.functions);
        return;
    }
    out << "\n## " << installed.name << "\n\n" << description.obtained << "\n";
    if (!installed.statics.empty()) {
        out << "\nFunctions of the class itself, called on its name:\n";
        writeFunctions(out, installed.name + ".", installed.statics, description.staticFunctions);
    }
    writeProperties(out, installed.members, description.properties);
    writeFunctions(out, "", installed.members, description.functions);
}

// The functions among members: name and declared argument count.
std::vector<std::pair<std::string, unsigned>> functionsOf(const std::vector<Member>& members)
{
    std::vector<std::pair<std::string, unsigned>> functions;
    for (const Member& member : members) {
        if (member.kind == Member::Kind::kFunction) {
            functions.emplace_back(member.name, member.arguments);
        }
    }
    return functions;
}

void checkProperties(std::vector<std::string>& problems, const std::string& owner, const std::vector<Member>& members,
                     std::span<const JXScriptPropertyDescription> descriptions)
{
    for (const Member& member : members) {
        if (member.kind == Member::Kind::kFunction) {
            continue;
        }
        const auto count = std::count_if(descriptions.begin(), descriptions.end(),
                                         [&member](const JXScriptPropertyDescription& d) { return member.name == d.name; });
        if (count != 1) {
            problems.push_back(owner + member.name + (count == 0 ? ": no description" : ": described more than once"));
        }
    }
    for (const JXScriptPropertyDescription& description : descriptions) {
        const bool installed = std::any_of(members.begin(), members.end(), [&description](const Member& m) {
            return m.kind != Member::Kind::kFunction && m.name == description.name;
        });
        if (!installed) {
            problems.push_back(owner + description.name + ": described, not installed");
        }
    }
}

}  // namespace

std::string JXScriptReference::describe()
{
    std::ostringstream out;
    out << kIntroduction;
    withInstalledClasses([&out](const std::vector<InstalledClass>& classes) {
        for (const InstalledClass& installed : classes) {
            writeClass(out, installed);
        }
    });
    return out.str();
}

std::vector<std::string> JXScriptReference::problems()
{
    std::vector<std::string> problems;
    withInstalledClasses([&problems](const std::vector<InstalledClass>& classes) {
        for (const InstalledClass& installed : classes) {
            if (!installed.description) {
                problems.push_back(installed.name + ": no description");
                continue;
            }
            const JXScriptClassDescription& description = *installed.description;
            if (!installed.name.empty() && *description.obtained == '\0') {
                problems.push_back(installed.name + ": nothing says how scripts get its objects");
            }
            const std::string owner = installed.name.empty() ? "" : installed.name + ".prototype.";
            for (const std::vector<std::string>& table :
                 {tableProblems(installed.name + ".", functionsOf(installed.statics), description.staticFunctions),
                  tableProblems(owner, functionsOf(installed.members), description.functions)}) {
                problems.insert(problems.end(), table.begin(), table.end());
            }
            checkProperties(problems, owner, installed.members, description.properties);
        }
    });
    return problems;
}

std::vector<std::string> JXScriptReference::tableProblems(const std::string& owner,
                                                         const std::vector<std::pair<std::string, unsigned>>& functions,
                                                         std::span<const JXScriptFunctionDescription> descriptions)
{
    std::vector<std::string> problems;
    for (const auto& function : functions) {
        // Named, not a structured binding: clang 14 cannot capture a binding in the lambda below.
        const std::string& name = function.first;
        const unsigned declared = function.second;
        const auto count = std::count_if(descriptions.begin(), descriptions.end(),
                                         [&name](const JXScriptFunctionDescription& d) { return name == d.name; });
        if (count != 1) {
            problems.push_back(owner + name + (count == 0 ? ": no description" : ": described more than once"));
            continue;
        }
        const JXScriptFunctionDescription& description = *findDescription(descriptions, name);
        for (std::string_view form : split(description.parameters, " | ")) {
            const std::vector<std::string_view> parameters = split(form, ", ");
            if (form.empty() || !std::all_of(parameters.begin(), parameters.end(), isParameter)) {
                problems.push_back(owner + name + ": the parameters \"" + description.parameters +
                                   "\" do not read as a list of names");
            }
        }
        if (*description.parameters != '\0' && *description.arguments == '\0') {
            problems.push_back(owner + name + ": its arguments are not described");
        }
        const unsigned required = requiredArguments(description.parameters);
        if (declared != required) {
            problems.push_back(owner + name + ": declares " + std::to_string(declared) +
                               " arguments, its description requires " + std::to_string(required));
        }
    }
    for (const JXScriptFunctionDescription& description : descriptions) {
        const bool installed = std::any_of(functions.begin(), functions.end(),
                                           [&description](const auto& function) { return function.first == description.name; });
        if (!installed) {
            problems.push_back(owner + description.name + ": described, not installed");
        }
    }
    return problems;
}

unsigned JXScriptReference::requiredArguments(std::string_view parameters)
{
    unsigned fewest = 0;
    while (!takesArguments(parameters, fewest)) {
        ++fewest;
    }
    return fewest;
}

bool JXScriptReference::takesArguments(std::string_view parameters, unsigned count)
{
    if (parameters.empty()) {
        return count == 0;
    }
    for (std::string_view form : split(parameters, " | ")) {
        const std::vector<std::string_view> names = split(form, ", ");
        const auto required = static_cast<unsigned>(std::count_if(names.begin(), names.end(), isRequired));
        const bool anyNumber = std::any_of(names.begin(), names.end(),
                                           [](std::string_view name) { return name.starts_with("..."); });
        if (count >= required && (anyNumber || count <= names.size())) {
            return true;
        }
    }
    return false;
}
