#pragma once
// Libraries loaded when a file first needs them rather than linked in: each
// brings further libraries whose loading every start of the batch command would
// pay for, while few files need them.

#include <dlfcn.h>

#include <string>

namespace quarvex {

// Opens the library by its soname; the handle, or nothing with `error` naming
// the library, why, and the package that provides it. It stays loaded for the
// life of the process: what it made may still be in use on other threads.
inline void* OpenLibrary(const char* soname, const char* what, const char* package, std::string& error)
{
    void* library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* why = dlerror();
        error = std::string("the ") + what + " library " + soname + " could not be loaded (" +
                (why != nullptr ? why : "no reason given") + "); install the package " + package;
    }
    return library;
}

// Looks up one function of a loaded library into `f`; false when it is missing.
template <typename F> bool Bind(void* library, const char* name, F& f)
{
    void* symbol = dlsym(library, name);
    f = reinterpret_cast<F>(symbol);
    return symbol != nullptr;
}

} // namespace quarvex
