#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

std::string ShortTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string full = status == 0 && demangled ? demangled.get() : type.name();
  // Drop the qualifiers of the outermost name: everything up to its last
  // "::" outside template brackets.
  int depth = 0;
  size_t cut = 0;
  for (size_t i = 0; i + 1 < full.size(); ++i) {
    const char ch = full[i];
    if (ch == '<' || ch == '(') ++depth;
    if (ch == '>' || ch == ')') --depth;
    if (depth == 0 && ch == ':' && full[i + 1] == ':') cut = i + 2;
  }
  return full.substr(cut);
}

}  // namespace engine
