// Every picture, animation, layout, table and sound the game's code names is shipped.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

// Runs the command through the shell and returns its output with stderr merged in, so a failed
// expectation can print both. If the pipe can't be opened, status keeps the caller's value; the
// tests start it at -1, which neither accepts.
std::string run(const std::string& cmd, int& status) {
    std::string out;
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int st = pclose(p);
    // A normal exit with code 1 gives 1; a child killed by a signal gives -1.
    status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return out;
}

TEST(ResourceNames, EveryNameInTheGameCodeExistsUnderResources) {
    int status = -1;
    const std::string out = run(std::string(SHOOTPOP_RESCHECK) + " --resources " + SHOOTPOP_SOURCE_RESOURCES +
                                    " " + SHOOTPOP_SOURCE_CLASSES,
                                status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("all good"), std::string::npos) << out;
}

TEST(ResourceNames, AMissingNameIsReportedWithWhereItIsAskedFor) {
    int status = -1;
    // An empty resource folder: every name is missing.
    const std::string out =
        run(std::string(SHOOTPOP_RESCHECK) + " --resources /nonexistent " + SHOOTPOP_SOURCE_CLASSES, status);
    // Exactly 1, since a shell that can't find the tool exits with 127.
    EXPECT_EQ(status, 1);
    // The text stops before the location, so moving the request in the code doesn't break the
    // test.
    EXPECT_NE(out.find("UI/UI/bg/bg_Level.jpg: missing (asked for at "), std::string::npos) << out;
}

} // namespace
