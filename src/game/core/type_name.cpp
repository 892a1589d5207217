/*
 * Turns a type's mangled name into readable text, then finds the short form by scanning for the
 * last "::" outside brackets.
 */
#include "game/core/type_name.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace VariRivove {

std::string TypeName::Full(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, so the deleter has to be free.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return (status == 0 && demangled) ? std::string(demangled.get()) : std::string(type.name());
}

std::string TypeName::Short(const std::type_info& type) {
    return ShortOf(Full(type));
}

std::string TypeName::ShortOf(const std::string& fullName) {
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < fullName.size(); ++i) {
        const char c = fullName[i];
        if (c == '<' || c == '(')
            ++depth;
        else if ((c == '>' || c == ')') && depth > 0)
            --depth;
        else if (depth == 0 && c == ':' && i + 1 < fullName.size() && fullName[i + 1] == ':') {
            // For "A::B<C::D>" only the first "::" is at depth 0, so start stays 3 and "B<C::D>"
            // is returned.
            start = i + 2;
            ++i;
        }
    }
    return fullName.substr(start);
}

}  // namespace VariRivove
