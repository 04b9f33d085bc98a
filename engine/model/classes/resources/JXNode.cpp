#include "JXNode.h"

#include "JXModelController.h"

#include <algorithm>

std::string JXNode::makeNumberedName(std::uint32_t typeId, const std::string& prefix)
{
    const auto models = JXModelController::getInstance()->getModelsByTypeId(typeId);
    // n models hold at most n of the numbers 1 .. n + 1: the loop ends by then.
    for (std::size_t n = 1;; ++n) {
        const std::string name = prefix + std::to_string(n);
        if (std::none_of(models.begin(), models.end(), [&](const auto& model) { return model->getName() == name; })) {
            return name;
        }
    }
}
