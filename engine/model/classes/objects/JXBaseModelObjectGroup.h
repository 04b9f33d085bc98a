#pragma once
// Generated half of the group: a placed object holding other placed objects of a level section,
// whose drawing depth it may sort ("Auto Depth Sorting"; "Sort Direction" and "Sort Order" are the
// data's texts, passed on as they are).
#include "JXModelObject.h"

#include <string>

class JXAttributeBool;
class JXAttributeStringList;
template <class Model> class JXAttributeRow;

class JXBaseModelObjectGroup : public JXModelObject {
public:
    bool isAutoDepthSorting() const;
    const std::string& getSortDirection() const;
    const std::string& getSortOrder() const;

protected:
    explicit JXBaseModelObjectGroup(const std::string& name);
    JXBaseModelObjectGroup(const JXBaseModelObjectGroup& source);

private:
    static const JXAttributeRow<JXBaseModelObjectGroup> kAttributes[];

    JXAttributeBool* m_autoDepthSorting = nullptr;
    JXAttributeStringList* m_sortDirection = nullptr;
    JXAttributeStringList* m_sortOrder = nullptr;
};
