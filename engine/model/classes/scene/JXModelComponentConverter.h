#pragma once
// Logic-graph node that splits a 2D point into two floats and joins three floats into a 3D
// vector; the runtime converter reads its ports by name.
#include "JXModelComponent.h"

#include <memory>
#include <string>

class JXAttributeFloat;
class JXAttributePoint;
class JXAttributeStringList;
class JXAttributeVector3D;
template <class Model> class JXAttributeRow;

class JXModelComponentConverter : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentConverter, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentConverter)

public:
    static std::shared_ptr<JXModelComponentConverter> create()
    {
        return makeModel<JXModelComponentConverter>("Converter");
    }

protected:
    explicit JXModelComponentConverter(const std::string& name);
    JXModelComponentConverter(const JXModelComponentConverter& source);

private:
    static const JXAttributeRow<JXModelComponentConverter> kAttributes[];

    JXAttributePoint* m_inPoint = nullptr;
    JXAttributeFloat* m_inXFloat = nullptr;
    JXAttributeFloat* m_inYFloat = nullptr;
    JXAttributeFloat* m_inZFloat = nullptr;
    JXAttributeFloat* m_outXFloat = nullptr;
    JXAttributeFloat* m_outYFloat = nullptr;
    JXAttributeVector3D* m_out3D = nullptr;
    JXAttributeStringList* m_conversion = nullptr;
};
