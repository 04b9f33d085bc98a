#pragma once
// Joins the numbers arriving on "inXFloat", "inYFloat" and "inZFloat" into one 3D vector and
// sends it, unscaled, on "out3D" in the next update after any of them changed; the axes not yet
// received stay 0. The model's other ports ("inPoint", "outXFloat", "outYFloat") and its
// "Conversion" choice do nothing at run time. Main thread only.
#include "JXComponent.h"

class JXComponentConverter : public JXComponent {
public:
    void update(float dt) override;
    void onFloatSignal(JXComponent* sender, JXBaseAttribute* port, float value) override;

    fw::Vec3 getVector() const { return m_vector; }

private:
    fw::Vec3 m_vector;
    bool m_changed = false;
};
