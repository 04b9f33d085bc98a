#pragma once
// The passes a material draws with. Materials made here have one technique with one pass.
#include <cstddef>
#include <vector>

#include "base/Ref.h"

namespace fw {

class Pass;

class Technique : public Ref {
public:
    Technique() = default;
    ~Technique() override;

    // Retains the pass.
    void addPass(Pass* pass);
    size_t getPassCount() const { return _passes.size(); }
    // Null when out of range.
    Pass* getPassByIndex(size_t index) const { return index < _passes.size() ? _passes[index] : nullptr; }

private:
    std::vector<Pass*> _passes;
};

}  // namespace fw
