// rescheck: lists every resource the game's code names and reports the ones missing from Resources/.
//
//   rescheck [--resources DIR] [--list] SOURCE_DIR...
//
// Every string literal in the C++ sources that ends in a resource extension is a resource name the
// game asks for. Names with a printf conversion are patterns filled from data files; the data checker
// (datacheck --files) covers those. Exit 0 when every name exists, 1 when some are missing, 2 on bad
// arguments.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::regex
    kLiteral(R"re("([A-Za-z0-9_./%-]+\.(png|jpg|ExportJson|json|plist|wav|mp3|ogg|csv|ttf))")re");

struct Use {
    std::string file;
    int line;
};

void scanFile(const fs::path& path, std::map<std::string, std::vector<Use>>& names) {
    std::ifstream in(path);
    std::string text;
    int lineNo = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        // Skip comment lines: examples in comments are not requests.
        const auto first = text.find_first_not_of(" \t");
        if (first != std::string::npos && text.compare(first, 2, "//") == 0) continue;
        for (std::sregex_iterator it(text.begin(), text.end(), kLiteral), end; it != end; ++it)
            names[(*it)[1].str()].push_back({path.string(), lineNo});
    }
}

} // namespace

int main(int argc, char** argv) {
    std::string resources = SHOOTPOP_SOURCE_RESOURCES;
    bool list = false;
    std::vector<fs::path> sources;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--resources" && i + 1 < argc) {
            resources = argv[++i];
        } else if (a == "--list") {
            list = true;
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << "usage: rescheck [--resources DIR] [--list] SOURCE_DIR...\n";
            return 2;
        } else {
            sources.emplace_back(a);
        }
    }
    if (sources.empty()) {
        std::cerr << "usage: rescheck [--resources DIR] [--list] SOURCE_DIR...\n";
        return 2;
    }
    std::map<std::string, std::vector<Use>> names;
    for (const fs::path& dir : sources) {
        if (!fs::is_directory(dir)) {
            std::cerr << "rescheck: " << dir.string() << " is not a folder\n";
            return 2;
        }
        std::vector<fs::path> files;
        for (const auto& e : fs::recursive_directory_iterator(dir))
            if (e.is_regular_file() && (e.path().extension() == ".cpp" || e.path().extension() == ".h"))
                files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) scanFile(f, names);
    }
    int missing = 0, checked = 0;
    for (const auto& [name, uses] : names) {
        if (name.find('%') != std::string::npos) continue;
        ++checked;
        const bool found = fs::is_regular_file(fs::path(resources) / name);
        if (list) std::cout << (found ? "ok      " : "MISSING ") << name << "\n";
        if (!found) {
            ++missing;
            if (!list)
                std::cout << name << ": missing (asked for at " << uses.front().file << ":"
                          << uses.front().line << ")\n";
        }
    }
    if (missing == 0) std::cout << "all good: " << checked << " resource names\n";
    return missing == 0 ? 0 : 1;
}
