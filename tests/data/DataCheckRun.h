// Runs the built datacheck program and keeps its exit status and output lines, for the tests of the
// data checker (test_data defines SHOOTPOP_DATACHECK as the program's path).
#pragma once

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DataTestSupport.h"

namespace datatest {

/// One run of datacheck: its exit status (-1 when it did not exit normally) and every output line.
struct CheckRun {
    int status = -1;
    std::vector<std::string> lines;
    /// True when some output line is exactly `line`.
    bool has(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

/// Runs datacheck with `arguments` (e.g. "--resources DIR --files"), standard output and errors together.
inline CheckRun runDatacheck(const std::string& arguments) {
    TempDir out;
    const std::string log = out.file("out.txt");
    const std::string command = std::string(SHOOTPOP_DATACHECK) + " " + arguments + " > " + log + " 2>&1";
    CheckRun run;
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) run.lines.push_back(line);
    return run;
}

/// The lines joined with newlines, for failure messages.
inline std::string joined(const std::vector<std::string>& lines) {
    std::ostringstream text;
    for (const std::string& line : lines) text << line << '\n';
    return text.str();
}

} // namespace datatest
