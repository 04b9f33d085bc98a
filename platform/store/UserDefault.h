#pragma once
// The per-user saved-settings store: bool, integer, float, double and text values by key, kept
// in memory and written out by flush(). It holds the player's progress, so:
//  - the file is getWritablePath() + "UserDefault.xml" (per user, below $XDG_DATA_HOME);
//  - flush() writes a complete new file beside the old one and renames it over it, so a crash
//    or kill leaves either the old or the new file, never a half-written one. When the file is a
//    symbolic link (kept in a synced folder), the new file goes beside the link's final target and
//    replaces it, so the link stays; a target that is not a regular file, a folder that does not
//    exist or a chain of links that does not end takes no save (one line says why);
//  - keys are arbitrary text (spaces, "<", "&", ":", leading digits, UTF-8), stored as escaped
//    attribute values;
//  - a file that cannot be read as a store (damaged, or something else in its place, such as a
//    directory) is reported as what it is, moved aside to "UserDefault.xml.bad" (".bad.1",
//    ".bad.2" ... when taken) and the store starts empty;
//  - the file is always valid UTF-8. Texts are bytes in memory; an entry whose key or value is
//    not UTF-8 (8-bit text from the scripts, a file edited in Latin-1) is written with each byte
//    as the character of that number and marked, and reading turns it back into the same bytes.
//    A value holding zero bytes (which XML holds in no form) is written with "\0" for each and
//    "\\" for each backslash, and marked likewise.
// Values are stored as text: bools "true"/"false", integers in decimal (read back with atoi; a
// number beyond the int range is logged), floats and doubles with enough digits to read back
// exactly. Main thread only.
#include <map>
#include <string>
#include <vector>

namespace fw {

class UserDefault {
public:
    // The store, loaded from its file on first use.
    static UserDefault* getInstance();
    // Drops the store without saving; the next getInstance loads the file again (or starts
    // empty when it was removed).
    static void purgeSharedUserDefault();
    static std::string getXMLFilePath();

    bool getBoolForKey(const char* key) const { return getBoolForKey(key, false); }
    bool getBoolForKey(const char* key, bool defaultValue) const;
    int getIntegerForKey(const char* key) const { return getIntegerForKey(key, 0); }
    int getIntegerForKey(const char* key, int defaultValue) const;
    float getFloatForKey(const char* key) const { return getFloatForKey(key, 0.0f); }
    float getFloatForKey(const char* key, float defaultValue) const;
    double getDoubleForKey(const char* key) const { return getDoubleForKey(key, 0.0); }
    double getDoubleForKey(const char* key, double defaultValue) const;
    std::string getStringForKey(const char* key) const { return getStringForKey(key, ""); }
    std::string getStringForKey(const char* key, const std::string& defaultValue) const;
    bool hasKey(const char* key) const { return find(key) != nullptr; }
    // The keys that begin with the prefix, in key order; the work follows their number only.
    std::vector<std::string> getKeysWithPrefix(const std::string& prefix) const;

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setDoubleForKey(const char* key, double value);
    // The value is taken over: a large one passed as a temporary (std::move) is not copied.
    void setStringForKey(const char* key, std::string value);
    void deleteValueForKey(const char* key);

    // Writes the whole store to its file (atomically); false when the file could not be written,
    // in which case the previous file is untouched.
    bool flush();
    // Whether a flush is writing its file at this moment (from the making of the file's text to
    // the rename, the folder's sync and the text's release). Any thread: whoever would end the
    // process waits for it.
    static bool isWritingFile();

private:
    explicit UserDefault(std::string path);
    void load();
    void setAside();
    const std::string* find(const char* key) const;

    std::string _path;
    std::map<std::string, std::string> _values;
};

}  // namespace fw
