#pragma once
// Adds or subtracts the numbers that arrive on "A" and "B" ("Operators": "kAdd" or "kSubtract")
// and sends the result on the port named " " (one space). A result leaves in an update once both
// inputs have arrived since the last result; an input received twice before the other counts
// once, with its last value. The model's own "A" and "B" values are the starting operands but do
// not count as arrived. Another operator text sends 0. Main thread only.
#include "JXComponent.h"

class JXComponentMath : public JXComponent {
public:
    void update(float dt) override;
    void attachToCompound(JXCompound* compound) override;
    // true counts as 1, false as 0.
    void onBoolSignal(JXComponent* sender, JXBaseAttribute* port, bool value) override;
    void onFloatSignal(JXComponent* sender, JXBaseAttribute* port, float value) override;

private:
    enum Operation { kAdd = 0, kSubtract = 1, kNone = 2 };

    float m_a = 0.0f;
    float m_b = 0.0f;
    bool m_hasA = false;
    bool m_hasB = false;
    int m_operation = kAdd;
};
