#pragma once
// A behaviour component written in JavaScript by the game's author: the script text, which the
// script context compiles once per model, and the attributes the script declares (its settings and
// the ports through which it sends and receives signals). The declared attributes differ from model
// to model, so the model stores a descriptor for every attribute ("attributes") and makes the
// declared ones again when it is loaded; the runtime script component finds them by name.
#include "JXModelComponent.h"

#include <memory>
#include <string>

class JXModelComponentScript : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentScript, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentScript)

public:
    // The text of a new script component: the five hooks, empty but for "requested" returning this.
    static const char* const kDefaultScript;

    static std::shared_ptr<JXModelComponentScript> create()
    {
        return makeModel<JXModelComponentScript>("Script");
    }

    // "script" and "attributes" besides the model's own keys.
    void collectKeys() const override;
    // "script" with the text; "attributes" with a descriptor of every attribute in attribute
    // order, "Name" and "Self" included.
    void pack(JXMessagePackMap& map) const override;
    // The text ("script", a string or bin value), then every descriptor of "attributes" read
    // before any attribute is made, the described attributes made in list order (a name the model
    // already has is skipped), and only then the value pass, so that each declared attribute finds
    // its value sub-map. A malformed value throws msgpack::type_error.
    void unpack(const JXMessagePackMap& map) override;

    const std::string& getScript() const { return m_script; }
    // Reports a model change whether or not the text differs.
    void setScript(const std::string& script);

protected:
    explicit JXModelComponentScript(const std::string& name);
    // The text and every attribute, declared ones included.
    JXModelComponentScript(const JXModelComponentScript& source);

private:
    // Not an attribute: never keyframed, never a port, not reported through attribute observers.
    std::string m_script;
};
