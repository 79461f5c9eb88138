#include "screenlogic/MethodBoxes.h"

#include <algorithm>

namespace quarvex {

std::vector<int> InitialMethodBoxes(const MethodTable& methods)
{
    return std::vector<int>(methods.size(), 1);
}

void ClickMethodBox(const MethodTable& methods, std::vector<int>& boxes, int k)
{
    if (k < 0 || static_cast<std::size_t>(k) >= boxes.size() || static_cast<std::size_t>(k) >= methods.size())
        return;
    const auto kk = static_cast<std::size_t>(k);
    boxes[kk] = boxes[kk] == 0 ? 1 : 0;
    const MethodEntry& clicked = methods[kk];
    if (!clicked.IsAverage())
        return;
    for (std::size_t i = 0; i < methods.size() && i < boxes.size(); ++i) {
        const auto& of = clicked.averages;
        if (std::find(of.begin(), of.end(), methods[i].key) != of.end())
            boxes[i] = boxes[kk] == 1 ? 2 : 1;
    }
}

std::vector<bool> ShownMethods(const MethodTable& methods, const std::vector<int>& boxes)
{
    std::vector<bool> shown(methods.size(), true);
    for (std::size_t k = 0; k < shown.size() && k < boxes.size(); ++k)
        shown[k] = boxes[k] == 1;
    return shown;
}

} // namespace quarvex
