#include "test_runner.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace kestrolan::test {

namespace {

std::map<std::string, TestRun>& registry()
{
    static std::map<std::string, TestRun> tests;
    return tests;
}

std::string nameOf(const char* file)
{
    std::string name(file);
    if (const auto slash = name.find_last_of("/\\"); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (const auto dot = name.rfind('.'); dot != std::string::npos)
        name.erase(dot);
    return name;
}

} // namespace

bool registerTest(const char* file, TestRun run)
{
    const bool added = registry().emplace(nameOf(file), run).second;
    if (!added) {
        std::fprintf(stderr, "Two test files are named %s\n", nameOf(file).c_str());
        std::abort();
    }
    return true;
}

} // namespace kestrolan::test

// `program TEST [QTest arguments]` runs the test class of the file TEST, as its own program
// did: one test class a process, so that no test sees another's application object or state.
int main(int argc, char** argv)
{
    const auto& tests = kestrolan::test::registry();
    const auto found = argc > 1 ? tests.find(argv[1]) : tests.end();
    if (found == tests.end()) {
        std::fprintf(stderr, "Usage: %s TEST [QTest arguments]\nTests:\n", argv[0]);
        for (const auto& [name, run] : tests)
            std::fprintf(stderr, "  %s\n", name.c_str());
        return 2;
    }
    // QTest reads its arguments after the program's name: drop the test's name from them.
    argv[1] = argv[0];
    return found->second(argc - 1, argv + 1);
}
