// TypeName: readable C++ names of types, for the singletons' log lines and the
// objects they create.
//
// The full name is the demangled, namespace-qualified name
// ("VariRivove::PoolManager"); the short name drops the namespaces and any
// enclosing classes ("PoolManager"), ignoring "::" inside template arguments.
// Both are stable for a given compiler ABI, which is all the logs and the
// resource paths need.
#pragma once

#include <string>
#include <typeinfo>

namespace VariRivove {

class TypeName {
  public:
    TypeName() = delete;

    static std::string Full(const std::type_info& type);
    static std::string Short(const std::type_info& type);
    // The short form of an already demangled name.
    static std::string ShortOf(const std::string& fullName);

    template <class T>
    static std::string Full() {
        return Full(typeid(T));
    }
    template <class T>
    static std::string Short() {
        return Short(typeid(T));
    }
};

}  // namespace VariRivove
