#pragma once
// The records of one script class: its JSClass (the script name, one reserved slot, finalized
// on the main thread, no hook but the finalizer), the prototype JS_InitClass made for it, and
// the description of its functions that its install hands over for the script reference.
// Every script class keeps one such record as a static in its class file, next to its install
// function; the script layer installs them when it makes its context, and engine objects below
// it find theirs by script name (findByName).
//
// What slot 0 of an object holds depends on the kind of class:
// - a wrapper class (kWrapper): a JXJsObject* of the engine object, cleared when that object is
//   destroyed; the object owns nothing;
// - a value or plain-wrapper class (kOwning): what the class's finalizer frees (a heap matrix,
//   a weak handle), or a plain number.
// Prototype objects and objects of a constructor that did not finish hold nothing in slot 0.
//
// The prototype is rooted from its install until the script context whose global made it is
// destroyed (JXBaseScriptContext calls releasePrototypes); a class that was never installed, or
// whose context is gone, has none. With two contexts alive (tests), the class keeps the
// prototype of its last install. Main thread only.
//
// Not an interface: the records belong to the script classes (script), which install them with
// their context (JXBaseScriptContext); the objects below the script layer find them by name.
#include <js/Class.h>
#include <js/PropertyDescriptor.h>
#include <js/TypeDecls.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <memory>
#include <span>
#include <string_view>

struct JSFunctionSpec;
struct JSPropertySpec;

// What the script reference (docs/script-reference.md, made by jxpack --script-classes) tells a
// game author about one function of a class; each class keeps a table of them beside its table
// of functions, one entry a function.
// - parameters: the arguments as a script writes them, separated by ", ": an optional one in
//   brackets ("r, g, b, [a]"), any number of values as "..." before a name, other forms of the
//   same function after " | " ("x, y, z | position"). The names outside brackets of its shortest
//   form are the arguments the function requires: the number it declares (its "length").
// - arguments: what each argument is (kind, meaning, units); empty without arguments.
// - result: what the function gives; empty when it gives nothing (undefined). In brackets, what
//   it does where its name does not say ("(the scene opens again at its next step)").
struct JXScriptFunctionDescription {
    const char* name;
    const char* parameters;
    const char* arguments;
    const char* result;
};

// One table of descriptions made of several: a class's own and those it shares with others.
template <std::size_t... N>
constexpr auto joinedDescriptions(const JXScriptFunctionDescription (&... tables)[N])
{
    std::array<JXScriptFunctionDescription, (N + ...)> joined{};
    auto at = joined.begin();
    ((at = std::copy(std::begin(tables), std::end(tables), at)), ...);
    return joined;
}

// The same for a property: what reading and assigning it do.
struct JXScriptPropertyDescription {
    const char* name;
    const char* text;
};

// A class's descriptions: how a script gets objects of the class, then one entry for each of its
// functions (on the prototype), static functions (on the constructor) and properties.
struct JXScriptClassDescription {
    const char* obtained;
    std::span<const JXScriptFunctionDescription> functions;
    std::span<const JXScriptFunctionDescription> staticFunctions = {};
    std::span<const JXScriptPropertyDescription> properties = {};
};

class JXScriptClass {
public:
    enum class Kind { kWrapper, kOwning };

    // finalize frees what an object owns; without one the class's finalizer does nothing.
    JXScriptClass(const char* name, Kind kind, JSFinalizeOp finalize = nullptr);
    ~JXScriptClass();

    JXScriptClass(const JXScriptClass&) = delete;
    JXScriptClass& operator=(const JXScriptClass&) = delete;

    const JSClass* getJsClass() const { return &m_class; }
    const char* getName() const { return m_class.name; }
    bool isWrapperClass() const { return m_kind == Kind::kWrapper; }
    // Null until install ran (and after its context was destroyed).
    JSObject* getPrototype() const;
    // The same as a handle (null handle without one).
    JS::Handle<JSObject*> getPrototypeHandle() const;
    // True when object is an object of this class (not of a class derived from it in script).
    bool isClassOf(JSObject* object) const;

    // JS_InitClass on global (its realm entered) with no parent prototype and constructor
    // declared with 0 arguments; the tables may be null. Keeps the prototype and the tables'
    // description (static data); a second install replaces them. False when the engine failed
    // (its error left pending for the caller).
    bool install(JSContext* cx, JS::Handle<JSObject*> global, JSNative constructor,
                 const JSPropertySpec* properties, const JSFunctionSpec* functions,
                 const JSFunctionSpec* staticFunctions, const JXScriptClassDescription& description);
    // The description is kept by address: never a temporary.
    bool install(JSContext*, JS::Handle<JSObject*>, JSNative, const JSPropertySpec*, const JSFunctionSpec*,
                 const JSFunctionSpec*, const JXScriptClassDescription&&) = delete;
    // The description given to the last install; null before the first.
    const JXScriptClassDescription* getDescription() const { return m_description; }

    // A new object of the class with the kept prototype, slot 0 empty (the current realm).
    // Null without a prototype, or when the engine cannot make it (nothing left pending).
    JSObject* newObject(JSContext* cx) const;

    // The installed class whose JSClass is clasp, or null.
    static JXScriptClass* find(const JSClass* clasp);
    // The installed class of that script name ("Image"), or null.
    static JXScriptClass* findByName(std::string_view name);
    // Drops the prototypes made in global's realm: its script context is going.
    static void releasePrototypes(JSObject* global);

private:
    JSClassOps m_ops;
    JSClass m_class;
    Kind m_kind;
    std::unique_ptr<JS::PersistentRootedObject> m_prototype;
    const JXScriptClassDescription* m_description = nullptr;
};

// Attributes of every entry of a class's function tables (JS_FN) and property table (JS_PSGS:
// accessors, not enumerable).
constexpr unsigned kScriptFunctionAttributes = JSPROP_ENUMERATE | JSPROP_PERMANENT;
constexpr unsigned kScriptPropertyAttributes = JSPROP_PERMANENT;

// The constructor of the classes that scripts cannot construct, and the setter of read-only
// and the getter of write-only properties: ignores its arguments, gives undefined and succeeds.
bool scriptNoConstructor(JSContext* cx, unsigned argc, JS::Value* vp);
