/*
 * Makes field scenes through an installed function and finds the access part of a live field from
 * its screen pointer. The constructor and destructor maintain the list that the lookup walks.
 */
#include "JXGameFieldAccess.h"

#include "JXDebugLog.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

JXGameFieldAccess::SceneMaker& installedSceneMaker()
{
    static JXGameFieldAccess::SceneMaker maker;
    return maker;
}

// Fields alive now, in the order they were made.
std::vector<JXGameFieldAccess*>& gameFieldAccessLiveFields()
{
    static std::vector<JXGameFieldAccess*> fields;
    return fields;
}

}  // namespace

fw::Scene* JXGameFieldAccess::createScene()
{
    const SceneMaker& maker = installedSceneMaker();
    if (!maker) {
        debugLog("[JXGameFieldAccess] no scene maker installed");
        return nullptr;
    }
    return maker();
}

void JXGameFieldAccess::installSceneMaker(SceneMaker maker) { installedSceneMaker() = std::move(maker); }

// Compares addresses without reading through field, so a pointer to a field already gone yields
// null unless a newer field took the same address.
JXGameFieldAccess* JXGameFieldAccess::of(const JXPScreenScene* field)
{
    if (!field) {
        return nullptr;
    }
    for (JXGameFieldAccess* live : gameFieldAccessLiveFields()) {
        if (live->m_self == field) {
            return live;
        }
    }
    return nullptr;
}

JXGameFieldAccess::JXGameFieldAccess(JXPScreenScene* self) : m_self(self) { gameFieldAccessLiveFields().push_back(this); }

JXGameFieldAccess::~JXGameFieldAccess()
{
    std::vector<JXGameFieldAccess*>& fields = gameFieldAccessLiveFields();
    // remove shifts the remaining entries forward and erase cuts the tail, which keeps the order
    // of creation.
    fields.erase(std::remove(fields.begin(), fields.end(), this), fields.end());
}
