#pragma once
// Generated half of the particle-effect component model; unlike most generated halves it has a
// class identity of its own. Besides its attributes it keeps the effect script, the editor's
// description of the effect, saved under "script" after the attribute sub-maps. The runtime
// loads the effect from the file getEffectFilePath names, which the exporter writes from the
// script.
#include "JXModelComponent.h"

#include <string>

class JXAttributeBool;
class JXAttributeFloat;
class JXAttributeStringList;
class JXAttributeVector3D;
template <class Model> class JXAttributeRow;

class JXBaseModelComponentParticles : public JXModelComponent {
    JX_MODEL_IDENTITY(JXBaseModelComponentParticles, JXModelComponent)

public:
    void collectKeys() const override;
    // The attribute sub-maps, then "script" (also when empty).
    void pack(JXMessagePackMap& map) const override;
    // "script" first (a text or byte array; another type raises msgpack::type_error; absent keeps
    // the text), then the attributes.
    void unpack(const JXMessagePackMap& map) override;

    const std::string& getScript() const { return m_script; }
    // Replaces the effect script; reports nothing.
    virtual void setScript(const std::string& script) { m_script = script; }
    // "data/effects/JXModelComponentParticles_ID<id>.pu" below the game's folder.
    virtual std::string getEffectFilePath() const;

protected:
    explicit JXBaseModelComponentParticles(const std::string& name);
    // The copy starts with an empty effect script: it has its own id, so its own effect file.
    JXBaseModelComponentParticles(const JXBaseModelComponentParticles& source);

private:
    static const JXAttributeRow<JXBaseModelComponentParticles> kAttributes[];

    JXAttributeStringList* m_preset = nullptr;
    JXAttributeBool* m_enabled = nullptr;
    JXAttributeFloat* m_scale = nullptr;
    JXAttributeVector3D* m_position = nullptr;
    std::string m_script;
};
