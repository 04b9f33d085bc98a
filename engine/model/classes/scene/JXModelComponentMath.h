#pragma once
// Logic-graph node that applies its operator to "A" and "B" and sends the result on the port
// named " " (one space, as the editor names it).
#include "JXModelComponent.h"

#include <memory>
#include <string>

class JXAttributeFloat;
class JXAttributeStringList;
template <class Model> class JXAttributeRow;

class JXModelComponentMath : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentMath, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentMath)

public:
    static std::shared_ptr<JXModelComponentMath> create()
    {
        return makeModel<JXModelComponentMath>("Math");
    }

    // "kAdd", "kSubtract" or another text.
    std::string getOperator() const;

protected:
    explicit JXModelComponentMath(const std::string& name);
    JXModelComponentMath(const JXModelComponentMath& source);

private:
    static const JXAttributeRow<JXModelComponentMath> kAttributes[];

    JXAttributeFloat* m_a = nullptr;
    JXAttributeFloat* m_b = nullptr;
    JXAttributeFloat* m_result = nullptr;
    JXAttributeStringList* m_operators = nullptr;
};
