#pragma once
// Keyboard movement of an entity: the pressed direction keys leave as "X" and "Y". "Key Type"
// chooses the keys: "kAll" (W, A, S, D and the arrows), "kWASD", "kArrow"; any other text none.
#include "JXModelComponent.h"

#include <memory>
#include <string>

class JXAttributeFloat;
class JXAttributeStringList;
template <class Model> class JXAttributeRow;

class JXModelComponentKeyMove : public JXModelComponent {
    JX_MODEL_IDENTITY(JXModelComponentKeyMove, JXModelComponent)
    JX_MODEL_CLONE(JXModelComponentKeyMove)

public:
    static std::shared_ptr<JXModelComponentKeyMove> create()
    {
        return makeModel<JXModelComponentKeyMove>("Keyboard Move");
    }

    std::string getKeyType() const;

protected:
    explicit JXModelComponentKeyMove(const std::string& name);
    JXModelComponentKeyMove(const JXModelComponentKeyMove& source);

private:
    static const JXAttributeRow<JXModelComponentKeyMove> kAttributes[];

    JXAttributeFloat* m_x = nullptr;
    JXAttributeFloat* m_y = nullptr;
    JXAttributeStringList* m_keyType = nullptr;
};
