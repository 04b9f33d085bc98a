// The files of one library or test executable are compiled in batches, several files as one
// (cmake/JxUnityBuild.cmake). There the file-local names of one file (static, in an unnamed
// namespace, const variables at namespace scope, using-declarations) meet the names of the other
// files and headers of its batch: two variables or types of one name fail to compile, a name
// becomes ambiguous, and a same-named function with other parameter types overloads the file's
// own, so that a call can silently reach the other file's function. A using-directive outside
// any named namespace ("using namespace fw;") stays in force for the files after it. Which files
// share a batch depends on the batch size and moves as files come and go, so within one target
// (clashesOf says it in full) no two files may declare a file-local name in the same namespace,
// unless both are using-declarations of one entity; no file-local name may be one that a header
// of the target declares in that namespace when the file does not include the header itself
// (when it does, the file meets the name whatever the batches); none may be one that another
// file's using-directive brings in; and two namespaces that using-directives bring in may not
// declare one name. A clash is accepted when tests/tree/file-local-clashes.txt lists it: one
// line "<target>: <name>: <reason>". Each batched target's files are listed by the build, one
// file "<target>.txt" per target in the folder JX_UNITY_SOURCES_DIR.
//
// The names are found by reading the code, not by compiling it: comments, literals and
// preprocessor lines are dropped, braces are followed to know the scope, and the declarations at
// namespace scope are sorted into functions, variables and types. Member functions, qualified
// definitions, aliases, forward declarations, enumerators, operators (they overload by type by
// design) and macros (upper-case names) do not count; a header's includes are found by file name.
#include <gtest/gtest.h>

#include "tree/fixtures/TreeFiles.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path checkoutRoot() { return fs::path(JX_TEST_SOURCE_DIR) / ".."; }
fs::path clashListPath() { return fs::path(JX_TEST_SOURCE_DIR) / "tree" / "file-local-clashes.txt"; }

// The index just past the literal that starts with the quote at `quote` ('"' or '\'').
size_t endOfQuoted(const std::string& text, size_t quote)
{
    size_t i = quote + 1;
    while (i < text.size() && text[i] != text[quote] && text[i] != '\n') {
        i += text[i] == '\\' ? 2 : 1;
    }
    return std::min(i + 1, text.size());
}

// A raw string literal (R"delim( ... )delim", with or without an encoding prefix) starting at i:
// the index just past it, or 0 when none starts there.
size_t endOfRawString(const std::string& text, size_t i)
{
    if (i > 0 && treetest::isIdentifierChar(text[i - 1])) {
        return 0;
    }
    size_t r = i;
    for (const char* prefix : {"u8", "u", "U", "L"}) {
        if (text.compare(i, std::char_traits<char>::length(prefix), prefix) == 0) {
            r = i + std::char_traits<char>::length(prefix);
            break;
        }
    }
    if (text.compare(r, 2, "R\"") != 0) {
        return 0;
    }
    const size_t open = text.find('(', r + 2);
    if (open == std::string::npos) {
        return 0;
    }
    const std::string close = ")" + text.substr(r + 2, open - r - 2) + "\"";
    const size_t end = text.find(close, open);
    return end == std::string::npos ? text.size() : end + close.size();
}

// A quote inside a number (1'000) separates digits; elsewhere it opens a character literal.
bool isDigitSeparator(const std::string& text, size_t quote)
{
    size_t start = quote;
    while (start > 0 && (treetest::isIdentifierChar(text[start - 1]) || text[start - 1] == '\'')) {
        --start;
    }
    return start < quote && std::isdigit(static_cast<unsigned char>(text[start]));
}

// The code without comments and preprocessor lines; every literal becomes "" so that no brace or
// semicolon inside one counts.
std::string codeOnly(const std::string& text)
{
    std::string code;
    bool lineStart = true;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (lineStart && (c == ' ' || c == '\t')) {
            code += c;
            ++i;
            continue;
        }
        if (lineStart && c == '#') {
            while (i < text.size() && text[i] != '\n') {
                i += text[i] == '\\' ? 2 : 1;
            }
            continue;
        }
        lineStart = c == '\n';
        if (text.compare(i, 2, "//") == 0) {
            i = std::min(text.find('\n', i), text.size());
        } else if (text.compare(i, 2, "/*") == 0) {
            const size_t end = text.find("*/", i + 2);
            i = end == std::string::npos ? text.size() : end + 2;
            code += ' ';
        } else if (const size_t rawEnd = endOfRawString(text, i)) {
            i = rawEnd;
            code += "\"\"";
        } else if (c == '"' || (c == '\'' && !isDigitSeparator(text, i))) {
            i = endOfQuoted(text, i);
            code += "\"\"";
        } else {
            code += c;
            ++i;
        }
    }
    return code;
}

std::string trimmedText(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    const auto last = text.find_last_not_of(" \t\r\n");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// The index just past the bracket group that opens at `open` ('(' , '[' or '<'); nested groups of
// the same bracket count.
size_t endOfGroup(const std::string& text, size_t open)
{
    const char opening = text[open];
    const char closing = opening == '(' ? ')' : opening == '[' ? ']' : '>';
    int depth = 0;
    for (size_t i = open; i < text.size(); ++i) {
        depth += text[i] == opening ? 1 : text[i] == closing ? -1 : 0;
        if (depth == 0) {
            return i + 1;
        }
    }
    return text.size();
}

bool startsWithWord(const std::string& text, const std::string& word)
{
    return text.compare(0, word.size(), word) == 0 && (text.size() == word.size() || !treetest::isIdentifierChar(text[word.size()]));
}

// The declaration before a '{' without attributes ([[...]]) and template heads (template <...>).
std::string declarationHead(const std::string& statement)
{
    std::string text;
    for (size_t i = 0; i < statement.size();) {
        if (statement.compare(i, 2, "[[") == 0) {
            i = endOfGroup(statement, i);
        } else {
            text += statement[i++];
        }
    }
    text = trimmedText(text);
    while (startsWithWord(text, "template") && text.find('<') != std::string::npos) {
        text = trimmedText(text.substr(endOfGroup(text, text.find('<'))));
    }
    return text;
}

// What a declaration at namespace scope introduces.
enum class NameKind { Function, Variable, Type, Using };

struct Declared {
    std::string name;  // with the named namespaces around it: "fw::clampUnit"
    NameKind kind = NameKind::Function;
    // Static, in an unnamed namespace, a const variable or a using-declaration: no other file
    // sees it, and another file's name meets it only when the two are compiled together.
    bool fileLocal = false;
    // For a using-declaration ("using fw::clampUnit;"), the name it brings in: two of one
    // entity do not clash.
    std::string entity;
};

// The identifier that ends `text` (trailing spaces ignored), and in `start` where it starts.
std::string trailingIdentifier(const std::string& text, size_t& start)
{
    size_t end = text.size();
    while (end > 0 && std::isspace(static_cast<unsigned char>(text[end - 1]))) {
        --end;
    }
    start = end;
    while (start > 0 && treetest::isIdentifierChar(text[start - 1])) {
        --start;
    }
    return text.substr(start, end - start);
}

// Whether a variable of this type (the words before its name) is itself const, which gives a
// variable at namespace scope internal linkage: constexpr, or a const after the last pointer or
// reference ("const char* const"), or any const when there is none ("const int"), template
// arguments aside ("std::vector<const char*>" is not const).
bool isConstType(const std::string& type)
{
    if (treetest::hasWord(type, "constexpr")) {
        return true;
    }
    std::string outer;
    for (size_t i = 0; i < type.size();) {
        if (type[i] == '<') {
            i = endOfGroup(type, i);
        } else {
            outer += type[i++];
        }
    }
    const size_t indirection = outer.find_last_of("*&");
    return treetest::hasWord(indirection == std::string::npos ? outer : outer.substr(indirection), "const");
}

// The type a head starting with struct, class, union or enum defines; "" for an anonymous,
// nested or specialised one.
std::string definedTypeName(std::string head)
{
    const auto dropFirstWord = [&head] {
        head = trimmedText(head.substr(std::min(head.find_first_of(" \t\n"), head.size())));
    };
    dropFirstWord();
    if (startsWithWord(head, "class") || startsWithWord(head, "struct")) {
        dropFirstWord();  // enum class, enum struct
    }
    if (startsWithWord(head, "alignas") && head.find('(') != std::string::npos) {
        head = trimmedText(head.substr(endOfGroup(head, head.find('('))));
    }
    size_t end = 0;
    while (end < head.size() && treetest::isIdentifierChar(head[end])) {
        ++end;
    }
    const std::string after = trimmedText(head.substr(end));
    if (end == 0 || after.compare(0, 2, "::") == 0 || after.compare(0, 1, "<") == 0) {
        return "";
    }
    return head.substr(0, end);
}

// The name a declaration at namespace scope introduces, its kind and whether its own words make
// it file-local. `head` is the declaration without attributes and template heads; `definition`
// when a '{' ends it rather than a ';'. No name for what introduces none to count: namespaces,
// aliases, forward declarations, member or qualified definitions, operators and macros
// (upper-case names).
Declared declaredBy(const std::string& head, bool definition)
{
    for (const char* word : {"using", "typedef", "namespace", "friend", "static_assert", "template"}) {
        if (startsWithWord(head, word)) {
            return {};
        }
    }
    for (const char* word : {"struct", "class", "union", "enum"}) {
        if (startsWithWord(head, word)) {
            return definition ? Declared{definedTypeName(head), NameKind::Type, false, ""} : Declared{};
        }
    }
    if (treetest::hasWord(head, "operator")) {
        return {};
    }
    // A '(' before any '=' opens a function's parameters; a variable has none before its '='.
    int angles = 0;
    size_t declaratorEnd = head.size();
    for (size_t i = 0; i < head.size(); ++i) {
        const char c = head[i];
        if (angles == 0 && c == '=') {
            declaratorEnd = i;
            break;
        }
        angles += c == '<' ? 1 : c == '>' ? -1 : 0;
        if (c != '(') {
            continue;
        }
        size_t start = 0;
        const std::string name = trailingIdentifier(head.substr(0, i), start);
        if (angles > 0 || name == "decltype" || name == "alignas" || name == "__attribute__") {
            i = endOfGroup(head, i) - 1;
            continue;
        }
        const bool qualified = start >= 2 && head.compare(start - 2, 2, "::") == 0;
        bool macro = true;
        for (char n : name) {
            macro = macro && !std::islower(static_cast<unsigned char>(n));
        }
        if (name.empty() || qualified || macro || std::isdigit(static_cast<unsigned char>(name[0]))) {
            return {};
        }
        return {name, NameKind::Function, treetest::hasWord(head.substr(0, start), "static"), ""};
    }
    std::string declarator = trimmedText(head.substr(0, declaratorEnd));
    while (!declarator.empty() && declarator.back() == ']' && declarator.find('[') != std::string::npos) {
        declarator = trimmedText(declarator.substr(0, declarator.rfind('[')));  // an array's bounds
    }
    size_t start = 0;
    const std::string name = trailingIdentifier(declarator, start);
    const std::string type = trimmedText(declarator.substr(0, start));
    bool typed = false;
    for (char t : type) {
        typed = typed || treetest::isIdentifierChar(t);
    }
    if (name.empty() || !typed || std::isdigit(static_cast<unsigned char>(name[0])) ||
        (type.size() >= 2 && type.compare(type.size() - 2, 2, "::") == 0)) {
        return {};
    }
    const bool linked = treetest::hasWord(type, "extern") || treetest::hasWord(type, "inline");
    return {name, NameKind::Variable, !linked && (treetest::hasWord(type, "static") || isConstType(type)), ""};
}

// The names the code declares at namespace scope, each with the named namespaces around it.
// `balanced` tells whether the braces matched up.
struct Declarations {
    std::vector<Declared> names;
    // The namespaces of the using-directives outside any named namespace ("using namespace fw;"):
    // in a batch their names stay visible to the files after this one.
    std::vector<std::string> directives;
    bool balanced = true;
};

// A using-declaration or -directive at namespace scope ("using fw::Vec2", "using namespace fw",
// without its ';'): the name it declares or the namespace it opens, with no leading "::". An
// alias ("using Kind = int") declares nothing that counts.
struct UsingStatement {
    std::string name;
    bool directive = false;
};

// "clampUnit" of "fw::clampUnit".
std::string lastComponent(const std::string& qualified)
{
    const size_t colons = qualified.rfind("::");
    return colons == std::string::npos ? qualified : qualified.substr(colons + 2);
}

std::optional<UsingStatement> usingStatement(const std::string& head)
{
    if (!startsWithWord(head, "using") || head.find('=') != std::string::npos) {
        return std::nullopt;
    }
    std::string rest = trimmedText(head.substr(5));
    const bool directive = startsWithWord(rest, "namespace");
    if (directive) {
        rest = trimmedText(rest.substr(9));
    }
    rest.erase(std::remove(rest.begin(), rest.end(), ' '), rest.end());
    if (rest.compare(0, 2, "::") == 0) {
        rest = rest.substr(2);
    }
    return UsingStatement{rest, directive};
}

Declarations namespaceScopeNames(const std::string& text)
{
    enum class Kind { Namespace, UnnamedNamespace, Other };
    struct Scope {
        Kind kind;
        std::string name;  // a named namespace's; "" for an inline one or extern "C"
    };
    const std::string code = codeOnly(text);
    Declarations found;
    std::vector<Scope> scopes;
    size_t statementStart = 0;
    // Adds what the statement before `end` declares, when it stands at namespace scope.
    const auto declare = [&](size_t end, bool definition) {
        std::string space;
        bool unnamed = false;
        for (const Scope& scope : scopes) {
            if (scope.kind == Kind::Other) {
                return;
            }
            unnamed = unnamed || scope.kind == Kind::UnnamedNamespace;
            if (!scope.name.empty()) {
                space += scope.name + "::";
            }
        }
        const std::string head = declarationHead(code.substr(statementStart, end - statementStart));
        const std::optional<UsingStatement> used = definition ? std::nullopt : usingStatement(head);
        if (used && used->directive) {
            if (space.empty()) {
                found.directives.push_back(used->name);
            }
            return;
        }
        Declared declared = used ? Declared{lastComponent(used->name), NameKind::Using, true, used->name}
                                 : declaredBy(head, definition);
        if (!declared.name.empty()) {
            declared.name = space + declared.name;
            declared.fileLocal = declared.fileLocal || unnamed;
            found.names.push_back(declared);
        }
    };
    for (size_t i = 0; i < code.size(); ++i) {
        if (code[i] == ';') {
            declare(i, false);
            statementStart = i + 1;
        } else if (code[i] == '}') {
            if (scopes.empty()) {
                found.balanced = false;
                return found;
            }
            scopes.pop_back();
            statementStart = i + 1;
        } else if (code[i] == '{') {
            bool atNamespaceScope = true;
            for (const Scope& scope : scopes) {
                atNamespaceScope = atNamespaceScope && scope.kind != Kind::Other;
            }
            const std::string head = declarationHead(code.substr(statementStart, i - statementStart));
            const bool inlined = startsWithWord(head, "inline");
            const std::string bare = inlined ? trimmedText(head.substr(6)) : head;
            Scope opened{Kind::Other, ""};
            if (atNamespaceScope && bare == "namespace") {
                opened.kind = Kind::UnnamedNamespace;
            } else if (atNamespaceScope && startsWithWord(bare, "namespace")) {
                opened = {Kind::Namespace, inlined ? "" : trimmedText(bare.substr(9))};
            } else if (atNamespaceScope && head == "extern \"\"") {
                opened.kind = Kind::Namespace;
            } else {
                declare(i, true);
            }
            scopes.push_back(opened);
            statementStart = i + 1;
        }
    }
    found.balanced = scopes.empty();
    return found;
}

// The file-local functions the code defines, or its file-local variables or types.
std::set<std::string> fileLocalNames(const std::string& code, NameKind kind)
{
    std::set<std::string> names;
    for (const Declared& declared : namespaceScopeNames(code).names) {
        if (declared.fileLocal && declared.kind == kind) {
            names.insert(declared.name);
        }
    }
    return names;
}

// Target name -> the files it compiles (paths below the checkout), from the build's lists.
std::map<std::string, std::vector<std::string>> batchedTargets()
{
    std::map<std::string, std::vector<std::string>> targets;
    for (const auto& entry : fs::directory_iterator(JX_UNITY_SOURCES_DIR)) {
        if (entry.path().extension() != ".txt") {
            continue;
        }
        std::ifstream in(entry.path());
        std::string line;
        auto& files = targets[entry.path().stem().string()];
        while (std::getline(in, line)) {
            if (!trimmedText(line).empty()) {
                files.push_back(trimmedText(line));
            }
        }
    }
    return targets;
}

// The name in a line `#include "name"`, or "".
std::string quotedInclude(const std::string& line)
{
    std::string text = trimmedText(line);
    if (text.empty() || text[0] != '#') {
        return "";
    }
    text = trimmedText(text.substr(1));
    if (!startsWithWord(text, "include")) {
        return "";
    }
    text = trimmedText(text.substr(7));
    const size_t close = text.find('"', 1);
    return text.empty() || text[0] != '"' || close == std::string::npos ? "" : text.substr(1, close - 1);
}

// The checkout's sources as this test reads them, each read once: what a file declares at
// namespace scope and which of the checkout's headers it includes. An include is found by the
// header's file name, as the include paths find the engine's headers.
class SourceTree {
public:
    // Paths are below `root`, the checkout.
    explicit SourceTree(const fs::path& root) : root_(root)
    {
        for (const std::string& file : treetest::sourceFiles(root)) {
            if (file.ends_with(".h")) {
                headers_[fs::path(file).filename().string()].push_back(file);
            }
        }
    }

    const Declarations& declarations(const std::string& file) { return read(file).declarations; }

    // The checkout's headers the file includes, directly or through other headers.
    std::set<std::string> includedHeaders(const std::string& file)
    {
        std::set<std::string> seen;
        std::vector<std::string> pending = read(file).includes;
        while (!pending.empty()) {
            const std::string header = pending.back();
            pending.pop_back();
            if (seen.insert(header).second) {
                const std::vector<std::string>& more = read(header).includes;
                pending.insert(pending.end(), more.begin(), more.end());
            }
        }
        return seen;
    }

private:
    struct Source {
        Declarations declarations;
        std::vector<std::string> includes;
    };

    const Source& read(const std::string& file)
    {
        if (const auto known = sources_.find(file); known != sources_.end()) {
            return known->second;
        }
        const std::string text = treetest::fileText(root_ / file);
        Source source{namespaceScopeNames(text), {}};
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            const std::string included = quotedInclude(line);
            const auto candidates = headers_.find(fs::path(included).filename().string());
            if (included.empty() || candidates == headers_.end()) {
                continue;  // a generated header, or none of the checkout's
            }
            // One header of that name, or those whose path ends as the include's does.
            for (const std::string& header : candidates->second) {
                const std::string path = "/" + header;
                const std::string tail = "/" + included;
                if (candidates->second.size() == 1 ||
                    (path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0)) {
                    source.includes.push_back(header);
                }
            }
        }
        return sources_.emplace(file, std::move(source)).first->second;
    }

    fs::path root_;
    std::map<std::string, std::vector<std::string>> headers_;  // file name -> paths below the checkout
    std::map<std::string, Source> sources_;
};

// Where the file-local names of one target's files meet other names when the files share a
// batch: file-local name -> one line for each meeting. A file-local name meets
// - the same name that another file of the target declares file-locally, unless both are
//   using-declarations of one entity;
// - a name that a header of the target declares in the same namespace, when the file does not
//   include that header itself (if it does, the file meets the name whatever the batches);
// - a name that another file's using-directive outside any named namespace brings in, unless it
//   is that name.
// Two namespaces that using-directives bring in meet in the names both declare.
std::map<std::string, std::string> clashesOf(const std::vector<std::string>& files, SourceTree& tree)
{
    struct Definer {
        std::string file;
        std::string entity;  // what a using-declaration brings in; "" for a definition
    };
    std::map<std::string, std::vector<Definer>> definers;       // file-local name -> its files
    std::map<std::string, std::set<std::string>> ownHeaders;    // file -> the headers it includes
    std::map<std::string, std::set<std::string>> openers;       // namespace -> the files opening it
    std::set<std::string> targetHeaders;
    for (const std::string& file : files) {
        const Declarations& found = tree.declarations(file);
        for (const Declared& declared : found.names) {
            auto& where = definers[declared.name];
            if (declared.fileLocal && (where.empty() || where.back().file != file)) {
                where.push_back({file, declared.entity});
            }
        }
        for (const std::string& space : found.directives) {
            openers[space].insert(file);
        }
        ownHeaders[file] = tree.includedHeaders(file);
        targetHeaders.insert(ownHeaders[file].begin(), ownHeaders[file].end());
    }
    // Name -> the headers declaring it, each with what it names (itself, or what a
    // using-declaration brings in).
    std::map<std::string, std::map<std::string, std::string>> headerDeclarers;
    for (const std::string& header : targetHeaders) {
        for (const Declared& declared : tree.declarations(header).names) {
            headerDeclarers[declared.name][header] = declared.entity.empty() ? declared.name : declared.entity;
        }
    }
    // Namespace -> the names declared directly in it, which its using-directives bring in, each
    // with what it names.
    std::map<std::string, std::map<std::string, std::string>> opened;
    for (const auto& [space, openingFiles] : openers) {
        const std::string prefix = space + "::";
        const auto directly = [&prefix](const std::string& name) {
            return name.compare(0, prefix.size(), prefix) == 0 && name.find("::", prefix.size()) == std::string::npos;
        };
        for (const auto& [name, headers] : headerDeclarers) {
            if (directly(name)) {
                opened[space][name.substr(prefix.size())] = headers.begin()->second;
            }
        }
        for (const auto& [name, where] : definers) {
            if (!where.empty() && directly(name)) {
                opened[space][name.substr(prefix.size())] = where[0].entity.empty() ? name : where[0].entity;
            }
        }
    }
    std::map<std::string, std::string> clashes;
    for (const auto& [name, where] : definers) {
        std::string meetings;
        for (size_t k = 1; k < where.size(); ++k) {
            if (where[0].entity.empty() || where[0].entity != where[k].entity) {
                meetings += "\n  " + where[0].file + " and " + where[k].file;
            }
        }
        for (const Definer& definer : where) {
            for (const auto& [header, entity] : headerDeclarers[name]) {
                if (!ownHeaders[definer.file].count(header) && definer.entity != entity) {
                    meetings += "\n  " + definer.file + " and the header " + header + ", which it does not include";
                }
            }
            for (const auto& [space, openingFiles] : openers) {
                const auto bringsIn = opened[space].find(name);
                if (name.find("::") != std::string::npos || bringsIn == opened[space].end() ||
                    definer.entity == bringsIn->second || openingFiles.count(definer.file)) {
                    continue;
                }
                meetings += "\n  " + definer.file + " and " + space + "::" + name + ", which \"using namespace " +
                            space + "\" in " + *openingFiles.begin() + " brings in";
            }
        }
        if (!meetings.empty()) {
            clashes[name] = meetings;
        }
    }
    for (auto first = opened.begin(); first != opened.end(); ++first) {
        for (auto second = std::next(first); second != opened.end(); ++second) {
            for (const auto& [name, entity] : first->second) {
                const auto other = second->second.find(name);
                if (other != second->second.end() && other->second != entity) {
                    clashes[name] += "\n  " + first->first + "::" + name + " and " + second->first + "::" + name +
                                     ", which \"using namespace\" in " + *openers[first->first].begin() + " and " +
                                     *openers[second->first].begin() + " bring in";
                }
            }
        }
    }
    return clashes;
}

// "<target>: <name>" of every accepted clash; malformed lines are reported as failures.
std::set<std::string> acceptedClashes()
{
    std::set<std::string> accepted;
    std::ifstream in(clashListPath());
    std::string line;
    while (std::getline(in, line)) {
        const std::string text = trimmedText(line);
        if (text.empty() || text[0] == '#') {
            continue;
        }
        const auto first = text.find(':');
        const auto second = first == std::string::npos ? first : text.find(':', first + 1);
        if (second == std::string::npos || trimmedText(text.substr(second + 1)).empty()) {
            ADD_FAILURE() << clashListPath() << ": not \"<target>: <name>: <reason>\": " << text;
            continue;
        }
        accepted.insert(trimmedText(text.substr(0, first)) + ": " + trimmedText(text.substr(first + 1, second - first - 1)));
    }
    return accepted;
}

TEST(FileLocalNames, FindsStaticAndUnnamedNamespaceFunctionsOnly)
{
    struct Case {
        const char* code;
        std::set<std::string> names;
    };
    const Case cases[] = {
        {"namespace {\nint twice(int v) { return 2 * v; }\nstd::vector<std::pair<int, int>> pairs(int n)\n{\n  return {};\n}\n}",
         {"twice", "pairs"}},
        {"static bool ready() { return true; }\nbool shared() { return false; }\nnamespace fw { static void hidden(float) {} }",
         {"ready", "fw::hidden"}},
        // Templates, attributes, a function-type template argument and a decltype return type.
        {"namespace {\ntemplate <void (Cam::*Set)(float)> bool setter(Cam& c) { return true; }\n"
         "[[maybe_unused]] std::function<void(int)> handler() { return {}; }\n"
         "decltype(auto) forward(int& v) { return v; }\n}",
         {"setter", "handler", "forward"}},
        // Not free file-local functions: classes and their members, qualified definitions,
        // variables and lambdas, operators, macros, functions of other namespaces.
        {"namespace {\nstruct Helper { int size() const { return 1; } };\nclass Other : public Base<int(int)> {};\n"
         "enum class Kind { A, B };\nint Helper::count() { return 2; }\nconst auto kLambda = [](int v) { return v; };\n"
         "const std::map<int, int> kTable = {{1, 2}};\nbool operator==(const Helper&, const Helper&) { return true; }\n"
         "TEST(Suite, Case) { }\n}\nnamespace named { int visible(int v) { return v; } }\nint Helper::more() { return 3; }",
         {}},
        // Braces, semicolons and quotes inside comments, literals and preprocessor lines.
        {"// namespace { void commented() {} }\n/* static void blocked() { */\n#define OPEN {\n"
         "static const char* text() { return \"{ } ;\"; }\nstatic char brace() { return '{'; }\n"
         "static const char* raw() { return R\"x(}{)\" )x\"; }\nstatic long big() { return 1'000'000; }\n"
         "static char32_t wide() { return U'}'; }\nstatic void last() {}",
         {"text", "brace", "raw", "big", "wide", "last"}},
        {"namespace outer { namespace { inline namespace v1 { static int deep() { return 1; } } } }", {"outer::deep"}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(namespaceScopeNames(c.code).balanced) << c.code;
        EXPECT_EQ(fileLocalNames(c.code, NameKind::Function), c.names) << c.code;
    }
    EXPECT_FALSE(namespaceScopeNames("namespace { void f() { }").balanced);
    EXPECT_FALSE(namespaceScopeNames("void f() { } }").balanced);
}

// A const variable at namespace scope is file-local even outside an unnamed namespace, unless
// extern or inline; a pointer to const is not const itself.
TEST(FileLocalNames, FindsFileLocalVariablesAndTypes)
{
    const char* code =
        "constexpr float kRadiansToDegrees = 57.29578f;\n"
        "const char* const kName = \"a\";\nconst char* kPointerToConst = \"b\";\n"
        "static int counter;\nstatic std::map<int, int> cache{{1, 2}};\n"
        "extern const int kShared;\ninline constexpr int kInline = 3;\nint visibleCount = 0;\n"
        "namespace fw { const std::vector<const char*> kWords = {\"x\"}; std::vector<const char*> words; }\n"
        "namespace {\n"
        "constexpr JXExpectedArguments kSetPositionArguments =\n  threeNumbers(\"x,y,z position\");\n"
        "JXExpectedArguments kBraced{.count = 3};\nconst JSFunctionSpec kFunctions[] = {JS_FS_END};\n"
        "const auto kLambda = [](int v) { return v; };\nint calls = 0;\nalignas(16) float buffer[4];\n"
        "struct Helper { int size = 0; };\nenum class Kind : int { A, B };\n"
        "class alignas(8) Aligned final : public Base {};\n"
        "struct Forward;\nusing Alias = int;\nnamespace fs = std::filesystem;\nvoid declared(int);\n"
        "template <> struct Traits<int> {};\nint Helper::count = 0;\nstatic_assert(sizeof(int) == 4, \"\");\n"
        "}\n"
        "int Outer::member = 1;\nconst int Outer::kMember = 2;\n";
    const std::set<std::string> variables = {"kRadiansToDegrees", "kName",  "counter",   "cache",  "fw::kWords",
                                             "kSetPositionArguments", "kBraced", "kFunctions", "kLambda", "calls",
                                             "buffer"};
    const std::set<std::string> types = {"Helper", "Kind", "Aligned"};
    EXPECT_TRUE(namespaceScopeNames(code).balanced);
    EXPECT_EQ(fileLocalNames(code, NameKind::Variable), variables);
    EXPECT_EQ(fileLocalNames(code, NameKind::Type), types);
    EXPECT_EQ(fileLocalNames(code, NameKind::Function), std::set<std::string>{"declared"});

    // A header's declarations, file-local or not, meet a file-local name of the same namespace.
    std::set<std::string> declared;
    for (const Declared& d : namespaceScopeNames("namespace fw {\nfloat clampUnit(float v);\nextern int frames;\n"
                                                 "class Node;\nstruct Size { float w; };\n}\n"
                                                 "constexpr float kPi = 3.14159f;\n#define SQUARE(x) ((x) * (x))\n")
                                 .names) {
        declared.insert(d.name);
    }
    EXPECT_EQ(declared, (std::set<std::string>{"fw::clampUnit", "fw::frames", "fw::Size", "kPi"}));

    // Using-declarations name what they bring in; using-directives outside named namespaces are
    // kept; aliases and what a function body holds are not.
    const Declarations usings = namespaceScopeNames("using fw::Vec2;\nnamespace { using namespace ::helpers; }\n"
                                                    "namespace n { using namespace other; }\nusing Alias = int;\n"
                                                    "void f() { using namespace inner; using fw::Vec3; }\n");
    ASSERT_EQ(usings.names.size(), 2u);  // Vec2 and f
    EXPECT_EQ(usings.names[0].name, "Vec2");
    EXPECT_EQ(usings.names[0].kind, NameKind::Using);
    EXPECT_EQ(usings.names[0].entity, "fw::Vec2");
    EXPECT_TRUE(usings.names[0].fileLocal);
    EXPECT_EQ(usings.directives, std::vector<std::string>{"helpers"});
}

// Where file-local names meet: two files, a header the file does not include, a namespace that
// another file's using-directive opens, two opened namespaces; using-declarations of one entity
// and names of other namespaces do not meet.
TEST(FileLocalNames, FindsWhereNamesMeetInABatch)
{
    const fs::path root = fs::temp_directory_path() / ("jx-file-local-names-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const std::vector<std::pair<std::string, std::string>> files = {
        {"engine/part/Helpers.h",
         "namespace helpers {\nconstexpr float kStep = 1.0f / 60;\ninline int twice(int v) { return 2 * v; }\n"
         "constexpr int kHalf = 2;\n}\n"},
        {"engine/part/Other.h", "namespace other {\nconstexpr float kStep = 0.5f;\nusing helpers::kHalf;\n}\n"},
        {"engine/part/Angles.h", "constexpr float kRadians = 2.0f;\n"},
        {"engine/part/One.cpp", "namespace { constexpr int kShared = 1; }\n"},
        {"engine/part/Two.cpp", "static int kShared = 2;\n"},
        {"engine/part/Three.cpp", "#include \"Helpers.h\"\nusing namespace helpers;\n"},
        {"engine/part/Four.cpp", "static int twice(int v) { return v + v; }\n"},
        {"engine/part/Five.cpp", "#include \"Other.h\"\nusing namespace other;\n"},
        {"engine/part/Six.cpp", "#include \"Helpers.h\"\nnamespace { using helpers::kHalf; }\n"},
        {"engine/part/Seven.cpp", "#include \"Helpers.h\"\nusing helpers::kHalf;\n"},
        {"engine/part/Nine.cpp", "namespace { constexpr float kRadians = 1.0f; }\n"},
        {"engine/part/Ten.cpp", "#include \"Angles.h\"\n"},
        {"engine/part/Eleven.cpp", "#include \"Angles.h\"\nnamespace fw { namespace { constexpr float kRadians = 3.0f; } }\n"},
    };
    std::vector<std::string> sources;
    for (const auto& [path, text] : files) {
        treetest::writeFile(root / path, text);
        if (path.ends_with(".cpp")) {
            sources.push_back(path);
        }
    }
    SourceTree tree(root);
    std::set<std::string> names;
    for (const auto& [name, meetings] : clashesOf(sources, tree)) {
        names.insert(name);
    }
    EXPECT_EQ(names, (std::set<std::string>{"kRadians", "kShared", "kStep", "twice"}));
    fs::remove_all(root);
}

TEST(FileLocalNames, NoTwoFilesOfOneTargetDefineOneName)
{
    ASSERT_TRUE(fs::is_regular_file(clashListPath())) << clashListPath();
    const std::set<std::string> accepted = acceptedClashes();
    const auto targets = batchedTargets();
    ASSERT_TRUE(targets.count("jxengine")) << "no list of the engine's files in " << JX_UNITY_SOURCES_DIR;
    SourceTree tree(checkoutRoot());
    std::set<std::string> clashes;
    for (const auto& [target, files] : targets) {
        for (const std::string& file : files) {
            EXPECT_TRUE(tree.declarations(file).balanced)
                << file << ": the braces do not match up outside comments and literals, so its file-local names "
                << "cannot be told";
        }
        for (const auto& [name, meetings] : clashesOf(files, tree)) {
            const std::string clash = target + ": " + name;
            clashes.insert(clash);
            if (!accepted.count(clash)) {
                ADD_FAILURE() << target << ": the file-local name \"" << name << "\" meets" << meetings
                              << "\nThe files of one target are compiled together in batches: there two variables "
                              << "or types of one name fail to compile, a name becomes ambiguous, and a call can "
                              << "reach the other file's function. Give each a name with its file's subject, use "
                              << "the header's, qualify it, or add \"" << clash << ": <reason>\" to "
                              << clashListPath();
            }
        }
    }
    for (const std::string& clash : accepted) {
        if (!clashes.count(clash)) {
            std::cout << "[FileLocalNames] no longer needed: " << clash << "\n";
        }
    }
}

}  // namespace
