// Runs one of the built programs as a designer runs it from a shell, keeping what it printed.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "../support/TempDir.h"

namespace testsupport {

struct ToolRun {
    int status = -1;
    std::string out; // standard output
    std::string all; // standard output and error
};

// Runs `command` (a program and its arguments, through the shell); standard error goes to `all` only.
inline ToolRun runTool(const std::string& command) {
    TempDir dir("tool-run");
    const std::string err = dir.file("stderr");
    ToolRun r;
    FILE* p = popen((command + " 2>" + err).c_str(), "r");
    if (!p) return r;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    r.all = r.out + text.str();
    return r;
}

} // namespace testsupport
