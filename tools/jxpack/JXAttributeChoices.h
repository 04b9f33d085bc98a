#pragma once
// The choices the editor offers for an attribute, which the packer stands in for: the texts of a
// text-list attribute that the player compares with ("kPerspective", ...) and the names of an
// enumeration's numbers ("kLandscape" is 1). The player keeps any text and any number; the
// packer refuses a text or name that is not listed, unless the list is open (a world's or a
// material's own name may stand in it too).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class JXBaseAttribute;
class JXModel;

class JXAttributeChoices {
public:
    struct List {
        std::vector<std::string> names;
        // An enumeration's number for each name; empty for texts.
        std::vector<std::int32_t> numbers;
        // Other texts are accepted too.
        bool open = false;
    };
    // One text list of the table: the class (it and the classes derived from it), the attribute.
    struct TextEntry {
        const char* className;
        const char* attribute;
        List list;
    };

    // The attribute's choices on that model; none for an attribute without listed choices.
    static std::optional<List> of(const JXModel& model, const JXBaseAttribute& attribute);
    // The table of text lists, for the tests that keep it in step with the model classes.
    static const std::vector<TextEntry>& textEntries();

    // "kPerspective", "kOrthogonal" or, for an enumeration, "kPortrait" (0), "kLandscape" (1).
    static std::string describe(const List& list);
};
