// A stand-in for the product family's library: each entry point appends
// "<build> <call>" to the file that TAVRIN_REGISTRATION_LOG names and
// answers TAVRIN_REGISTRATION_RESULT (0 when unset).
#include <cstdio>
#include <cstdlib>

namespace {

int record(const char* call)
{
    const char* path = std::getenv("TAVRIN_REGISTRATION_LOG");
    if (!path)
        return 1;
    std::FILE* log = std::fopen(path, "a");
    if (!log)
        return 1;
    std::fprintf(log, "%s %s\n", PROBE_BUILD, call);
    std::fclose(log);
    const char* result = std::getenv("TAVRIN_REGISTRATION_RESULT");
    return result ? std::atoi(result) : 0;
}

} // namespace

extern "C" int DllRegisterServer()
{
    return record("register");
}

#ifndef PROBE_WITHOUT_UNREGISTER
extern "C" int DllUnregisterServer()
{
    return record("unregister");
}
#endif
