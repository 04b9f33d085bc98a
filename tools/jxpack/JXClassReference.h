#pragma once
// The reference a game author reads (jxpack --classes, --describe): made from the player's class
// registry and its models as constructed, never written by hand. Uses the process-wide model store
// and key table and leaves both as they were.
#include <set>
#include <string>
#include <vector>

class JXBaseAttribute;
class JXModel;

class JXClassReference {
public:
    // The registered class names, in name order.
    static std::vector<std::string> classNames();
    // Up to three registered names nearest to the text (most of their words in it, then fewest
    // letters changed, any case), quoted and separated by commas.
    static std::string closestClassNames(const std::string& name);
    // The class's attributes, one a line: name, JSON form, default and, for enumerations, the
    // accepted names; then the keys an entry of the class takes. Raises JXPackError for a class
    // the player does not register, naming the closest ones.
    static std::string describeClass(const std::string& className);

    // How a description gives the attribute's value ("a number", "[x, y]", "the id of a
    // JXModelSpriteContainer model", ...).
    static std::string attributeForm(const JXModel& owner, const JXBaseAttribute& attribute);
    // Whether the attribute is the output port that the game's load names after the model's
    // "Name" (a button's link port, an event observer's port, a brain-event component's port).
    static bool bearsModelName(const JXModel& model, const JXBaseAttribute& attribute);
    // The classes whose models the reference attribute takes (none for any other attribute).
    static std::vector<std::string> referenceTargets(const JXBaseAttribute& attribute);
    // The key names the attribute writes in a pass (0 values, 1 connections).
    static std::set<std::string> writtenKeys(const JXBaseAttribute& attribute, int pass);
};
