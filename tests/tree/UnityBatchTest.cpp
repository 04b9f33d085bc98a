// How cmake/JxUnityBuild.cmake groups a target's files into batches, run in CMake's script mode
// on made-up file lists: every file in exactly one batch, in path order, batches near the
// asked size, and a file added or removed changes only the few batches around it, so that the
// compiler cache keeps hitting the others.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using BatchList = std::vector<std::vector<std::string>>;

// `count` made-up engine files in seven folders, in path order.
std::vector<std::string> madeUpSources(int count)
{
    std::vector<std::string> files;
    for (int k = 0; k < count; ++k) {
        char name[64];
        // The three-digit number makes text order match number order within a folder: k = 10 gives
        // engine/part3/JXFile010.cpp.
        std::snprintf(name, sizeof name, "engine/part%d/JXFile%03d.cpp", k % 7, k);
        files.push_back(name);
    }
    // The loop deals files out to the folders in turn, so path order has to be made here.
    std::sort(files.begin(), files.end());
    return files;
}

// The batches of each named file list, as the module forms them for `size`; one cmake run.
std::map<std::string, BatchList> batchesOf(const std::map<std::string, std::vector<std::string>>& lists, int size)
{
    // The process id keeps test processes running at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("jx-unity-batches-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The inner block closes the stream, so the whole script is on disk before cmake reads it.
    const fs::path script = dir / "batches.cmake";
    {
        std::ofstream out(script);
        // Script mode runs no project() command, so the variable is set by hand, ahead of the
        // include.
        out << "set(PROJECT_SOURCE_DIR /checkout)\n"
            << "include(\"" << (fs::path(JX_TEST_SOURCE_DIR) / ".." / "cmake" / "JxUnityBuild.cmake").string() << "\")\n";
        for (const auto& [label, files] : lists) {
            out << "_jx_unity_batches(batches " << size;
            for (const std::string& file : files) {
                out << " /checkout/" << file;
            }
            // Each batch prints as one line, its label, a space, then its files joined by '|'. A
            // message() without a mode goes to stderr, hence the 2>&1 below.
            out << ")\nforeach(batch IN LISTS batches)\n  message(\"" << label << " ${batch}\")\nendforeach()\n";
        }
    }
    const std::string command = std::string("\"") + JX_CMAKE_COMMAND + "\" -P \"" + script.string() + "\" 2>&1";
    std::map<std::string, BatchList> batches;
    FILE* pipe = ::popen(command.c_str(), "r");
    // ASSERT_ macros need a void function, so a failed popen is only recorded here and the lines
    // below check for a null pipe.
    EXPECT_NE(pipe, nullptr) << command;
    std::string output;
    char buffer[4096];
    // Lines longer than the buffer arrive in pieces, so splitting waits until all output is
    // joined.
    while (pipe && std::fgets(buffer, sizeof buffer, pipe)) {
        output += buffer;
    }
    EXPECT_EQ(pipe ? ::pclose(pipe) : -1, 0) << output;
    fs::remove_all(dir);

    size_t start = 0;
    while (start < output.size()) {
        const size_t end = std::min(output.find('\n', start), output.size());
        const std::string line = output.substr(start, end - start);
        start = end + 1;
        const size_t space = line.find(' ');
        std::vector<std::string> batch;
        // For "all /checkout/a.cpp|/checkout/b.cpp", from is 4 and bar 19, giving "a.cpp"; then
        // from is 20 and bar the line's end, 35, giving "b.cpp"; from = 36 ends the loop.
        for (size_t from = space + 1; space != std::string::npos && from <= line.size();) {
            const size_t bar = std::min(line.find('|', from), line.size());
            batch.push_back(line.substr(from + std::string("/checkout/").size(), bar - from - std::string("/checkout/").size()));
            from = bar + 1;
        }
        batches[line.substr(0, space)].push_back(batch);
    }
    return batches;
}

// How many batches of `after` are not batches of `before`: the ones the compiler cache misses.
int newBatches(const BatchList& before, const BatchList& after)
{
    // Batches match only as whole lists: from {a,b},{c,d} to {a,b},{c,x,d} counts one new batch.
    const std::set<std::vector<std::string>> known(before.begin(), before.end());
    return static_cast<int>(std::count_if(after.begin(), after.end(), [&](const auto& b) { return !known.count(b); }));
}

TEST(UnityBatches, EveryFileOnceInOrderAndBatchesNearTheSize)
{
    struct Case {
        int files;
        int size;
    };
    for (const Case c : {Case{200, 8}, Case{200, 16}, Case{37, 8}, Case{5, 8}, Case{3, 8}, Case{1, 8}, Case{20, 1}}) {
        const std::vector<std::string> files = madeUpSources(c.files);
        const BatchList batches = batchesOf({{"all", files}}, c.size)["all"];
        std::vector<std::string> joined;
        for (const auto& batch : batches) {
            joined.insert(joined.end(), batch.begin(), batch.end());
            // With fewer files than half the size no batch could reach the lower bound, as with 3
            // files for size 8. Five files must stay together, since 4 + 1 would break it.
            if (c.files >= c.size / 2) {
                EXPECT_GE(batch.size(), static_cast<size_t>(c.size / 2)) << c.files << " files, size " << c.size;
                EXPECT_LE(batch.size(), static_cast<size_t>(2 * c.size)) << c.files << " files, size " << c.size;
            }
        }
        // One comparison catches lost, repeated and reordered files.
        EXPECT_EQ(joined, files) << c.files << " files, size " << c.size;
        // The mean is checked only for long lists: 200 files at size 8 must give 17 to 33 batches.
        if (c.files >= 10 * c.size) {
            const double mean = static_cast<double>(c.files) / batches.size();
            EXPECT_GT(mean, 0.75 * c.size) << c.files << " files, size " << c.size;
            EXPECT_LT(mean, 1.5 * c.size) << c.files << " files, size " << c.size;
        }
    }
}

TEST(UnityBatches, AFileAddedOrRemovedChangesOnlyTheBatchesAroundIt)
{
    const std::vector<std::string> files = madeUpSources(200);
    std::map<std::string, std::vector<std::string>> lists = {{"base", files}};
    // Every tenth position is tried, 20 removals and 20 additions, all sent through one cmake run
    // per size.
    for (size_t k = 0; k < files.size(); k += 10) {
        std::vector<std::string> removed = files;
        removed.erase(removed.begin() + static_cast<long>(k));
        lists["removed" + std::to_string(k)] = removed;
        std::vector<std::string> added = files;
        // Dropping ".cpp" gives a name like JXFile000Extra.cpp, which sorts right after its
        // neighbour because '.' comes before 'E'.
        added.push_back(files[k].substr(0, files[k].size() - 4) + "Extra.cpp");
        std::sort(added.begin(), added.end());
        lists["added" + std::to_string(k)] = added;
    }
    for (const int size : {8, 16}) {
        auto batches = batchesOf(lists, size);
        const BatchList base = batches["base"];
        int total = 0;
        for (const auto& [label, list] : lists) {
            if (label == "base") {
                continue;
            }
            const int changed = newBatches(base, batches[label]);
            // Zero would mean the edit never reached the batches; a label missing from the output
            // also ends up here, as an empty list.
            EXPECT_GE(changed, 1) << label;
            EXPECT_LE(changed, 4) << label << ", size " << size << ": " << changed << " of " << base.size()
                                  << " batches changed";
            total += changed;
        }
        // A single edit may change up to four batches, but the average over the 40 edits must stay
        // within two, so at most 80 per size.
        EXPECT_LE(total, 2 * static_cast<int>(lists.size() - 1)) << "size " << size;
    }
}

}  // namespace
