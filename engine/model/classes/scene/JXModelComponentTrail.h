/*
 * Holds a trail's settings as pointers to named attributes, which the constructors fill from a
 * static table. Callers get an instance from create or by cloning, as the constructors are
 * protected.
 */
#pragma once
// Ribbon trail drawn behind the entity while "Enabled"; "Blending" is one of
// "kAlphaPremultiplied", "kAlphaNonPremultiplied", "kDisabled". Its texture stays out of the
// sprite atlases.
#include "JXModelComponent.h"

#include "base/Color.h"
#include "base/Vec3.h"

#include <memory>
#include <string>

// The class holds only pointers to these types, so the declarations are enough; code that reads
// through a pointer needs the full header.
class JXAttributeBool;
class JXAttributeColor;
class JXAttributeFloat;
class JXAttributeSprite;
class JXAttributeStringList;
class JXAttributeVector3D;
template <class Model> class JXAttributeRow;

class JXModelComponentTrail : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentTrail, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentTrail)

public:
    static std::shared_ptr<JXModelComponentTrail> create()
    {
        return makeModel<JXModelComponentTrail>("Trail");
    }

    fw::Vec3 getPosition() const;
    // Channels 0 to 255.
    fw::Color4F getColor() const;

protected:
    explicit JXModelComponentTrail(const std::string& name);
    JXModelComponentTrail(const JXModelComponentTrail& source);

private:
    // Has no size here because the row type is still incomplete; the definition in the source file
    // sets it.
    static const JXAttributeRow<JXModelComponentTrail> kAttributes[];

    // The pointers start null in a copy as well, since the copy constructor does not take over the
    // source's pointers but binds its own.
    JXAttributeSprite* m_texture = nullptr;
    JXAttributeFloat* m_fade = nullptr;
    JXAttributeFloat* m_width = nullptr;
    JXAttributeBool* m_enabled = nullptr;
    JXAttributeVector3D* m_position = nullptr;
    JXAttributeColor* m_color = nullptr;
    JXAttributeStringList* m_blending = nullptr;
};
