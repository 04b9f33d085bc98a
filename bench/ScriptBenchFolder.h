#pragma once
// What the script benchmarks share: start-up scripts defining the six math constructors the
// conversions need, in a temporary folder that the file utilities search while it lives.
#include "fs/FileUtils.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace bench {

class ScriptFolder {
public:
    // name: a word for the folder, unique per benchmark program.
    explicit ScriptFolder(const std::string& name)
        : m_folder(std::filesystem::temp_directory_path() / ("jx_bench_" + name + "_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(m_folder / "scripts");
        std::ofstream(m_folder / "scripts" / "init.js")
            << "function JSVec3(x, y, z) { this.x = x; this.y = y; this.z = z; }\n"
               "function JSVec2(x, y) { this.x = x; this.y = y; }\n"
               "function JSAABB(min, max) {} function JSOBB() {} function JSRay() {} function JSRect() {}\n";
        std::ofstream(m_folder / "scripts" / "Event.js") << "\n";
        fw::FileUtils::getInstance()->setSearchPaths({m_folder.string()});
    }
    ~ScriptFolder()
    {
        fw::FileUtils::destroyInstance();
        std::filesystem::remove_all(m_folder);
    }

    ScriptFolder(const ScriptFolder&) = delete;
    ScriptFolder& operator=(const ScriptFolder&) = delete;

private:
    std::filesystem::path m_folder;
};

}  // namespace bench
