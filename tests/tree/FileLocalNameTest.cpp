// The files of one library or test executable are compiled in batches, several files as one
// (cmake/JxUnityBuild.cmake). There a file-local function (in an unnamed namespace, or static) of
// one file meets the file-local functions of the files before it in its batch: a same-named one
// with other parameter types overloads it, and a call can silently reach the other file's
// function. Batches move as files come and go, so no two files of one target may define a
// file-local function of one name, unless tests/tree/file-local-clashes.txt accepts it: one line
// "<target>: <name>: <reason>". Each batched target's files are listed by the build, one file
// "<target>.txt" per target in the folder JX_UNITY_SOURCES_DIR.
//
// The functions are found by reading the code, not by compiling it: comments, literals and
// preprocessor lines are dropped, braces are followed to know the scope, and a definition at
// namespace scope counts when it is static or lies in an unnamed namespace. Member functions,
// qualified definitions, variables (lambdas too: two of one name fail to compile anyway),
// operators (they overload by type by design) and macros (upper-case names) do not count.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path checkoutRoot() { return fs::path(JX_TEST_SOURCE_DIR) / ".."; }
fs::path clashListPath() { return fs::path(JX_TEST_SOURCE_DIR) / "tree" / "file-local-clashes.txt"; }

bool isIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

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
    if (i > 0 && isIdentifierChar(text[i - 1])) {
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
    while (start > 0 && (isIdentifierChar(text[start - 1]) || text[start - 1] == '\'')) {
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
    return text.compare(0, word.size(), word) == 0 && (text.size() == word.size() || !isIdentifierChar(text[word.size()]));
}

bool containsWord(const std::string& text, const std::string& word)
{
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
        const bool before = at == 0 || !isIdentifierChar(text[at - 1]);
        const bool after = at + word.size() == text.size() || !isIdentifierChar(text[at + word.size()]);
        if (before && after) {
            return true;
        }
    }
    return false;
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

// The name of the free function whose definition the head starts, or "" when the head starts
// something else (a class, a variable, a member or qualified definition, an operator, a macro).
std::string definedFunctionName(const std::string& head)
{
    for (const char* word : {"struct", "class", "union", "enum"}) {
        if (startsWithWord(head, word)) {
            return "";
        }
    }
    int angles = 0;
    for (size_t i = 0; i < head.size(); ++i) {
        const char c = head[i];
        if (c == '=' && angles == 0) {
            return "";  // a variable, lambdas too, or an operator
        }
        angles += c == '<' ? 1 : c == '>' ? -1 : 0;
        if (c != '(' || angles > 0) {
            if (c == '(') {
                i = endOfGroup(head, i) - 1;  // a parenthesised part of a template argument
            }
            continue;
        }
        size_t end = i;
        while (end > 0 && head[end - 1] == ' ') {
            --end;
        }
        size_t start = end;
        while (start > 0 && isIdentifierChar(head[start - 1])) {
            --start;
        }
        const std::string name = head.substr(start, end - start);
        if (name == "decltype" || name == "alignas" || name == "__attribute__") {
            i = endOfGroup(head, i) - 1;
            continue;
        }
        const bool qualified = start >= 2 && head.compare(start - 2, 2, "::") == 0;
        bool macro = true;
        for (char n : name) {
            macro = macro && !std::islower(static_cast<unsigned char>(n));
        }
        if (name.empty() || qualified || macro || std::isdigit(static_cast<unsigned char>(name[0])) ||
            containsWord(head.substr(0, i), "operator")) {
            return "";
        }
        return name;
    }
    return "";
}

// The file-local functions the code defines: static or in an unnamed namespace, at namespace
// scope. `balanced` tells whether the braces matched up.
struct FileLocalFunctions {
    std::set<std::string> names;
    bool balanced = true;
};

FileLocalFunctions fileLocalFunctions(const std::string& text)
{
    enum class Scope { Namespace, UnnamedNamespace, Other };
    const std::string code = codeOnly(text);
    FileLocalFunctions found;
    std::vector<Scope> scopes;
    size_t statementStart = 0;
    for (size_t i = 0; i < code.size(); ++i) {
        if (code[i] == ';') {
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
            bool unnamed = false;
            for (Scope scope : scopes) {
                atNamespaceScope = atNamespaceScope && scope != Scope::Other;
                unnamed = unnamed || scope == Scope::UnnamedNamespace;
            }
            std::string head = declarationHead(code.substr(statementStart, i - statementStart));
            if (startsWithWord(head, "inline")) {
                head = trimmedText(head.substr(6));
            }
            Scope opened = Scope::Other;
            if (atNamespaceScope && head == "namespace") {
                opened = Scope::UnnamedNamespace;
            } else if (atNamespaceScope && (startsWithWord(head, "namespace") || head == "extern \"\"")) {
                opened = Scope::Namespace;
            } else if (atNamespaceScope && (unnamed || containsWord(head, "static"))) {
                const std::string name = definedFunctionName(head);
                if (!name.empty()) {
                    found.names.insert(name);
                }
            }
            scopes.push_back(opened);
            statementStart = i + 1;
        }
    }
    found.balanced = scopes.empty();
    return found;
}

std::string fileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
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
         {"ready", "hidden"}},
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
        {"namespace outer { namespace { inline namespace v1 { static int deep() { return 1; } } } }", {"deep"}},
    };
    for (const Case& c : cases) {
        const FileLocalFunctions found = fileLocalFunctions(c.code);
        EXPECT_TRUE(found.balanced) << c.code;
        EXPECT_EQ(found.names, c.names) << c.code;
    }
    EXPECT_FALSE(fileLocalFunctions("namespace { void f() { }").balanced);
    EXPECT_FALSE(fileLocalFunctions("void f() { } }").balanced);
}

TEST(FileLocalNames, NoTwoFilesOfOneTargetDefineOneName)
{
    ASSERT_TRUE(fs::is_regular_file(clashListPath())) << clashListPath();
    const std::set<std::string> accepted = acceptedClashes();
    const auto targets = batchedTargets();
    ASSERT_TRUE(targets.count("jxengine")) << "no list of the engine's files in " << JX_UNITY_SOURCES_DIR;
    std::set<std::string> clashes;
    for (const auto& [target, files] : targets) {
        std::map<std::string, std::vector<std::string>> definers;
        for (const std::string& file : files) {
            const FileLocalFunctions found = fileLocalFunctions(fileText(checkoutRoot() / file));
            EXPECT_TRUE(found.balanced) << file << ": the braces do not match up outside comments and literals, "
                                        << "so its file-local functions cannot be told";
            for (const std::string& name : found.names) {
                definers[name].push_back(file);
            }
        }
        for (const auto& [name, where] : definers) {
            if (where.size() < 2) {
                continue;
            }
            const std::string clash = target + ": " + name;
            clashes.insert(clash);
            if (!accepted.count(clash)) {
                std::string list;
                for (const std::string& file : where) {
                    list += "\n  " + file;
                }
                ADD_FAILURE() << target << ": the file-local function \"" << name << "\" is defined in" << list
                              << "\nFiles of one target are compiled together, where a call can reach the other "
                              << "file's function. Give each a name with its file's subject, or add \"" << clash
                              << ": <reason>\" to " << clashListPath();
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
