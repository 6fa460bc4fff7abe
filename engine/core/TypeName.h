// Module: type names
//
// TypeName<T>() is the class name of T without its namespaces, as the game
// shows it in log lines and object names ("GameConfig" for
// Norvix::QEL::GameConfig). It comes from the compiler's RTTI name,
// demangled; namespace qualifiers are dropped, template arguments are kept
// as written by the demangler.
#pragma once

#include <string>
#include <typeinfo>

namespace engine {

std::string ShortTypeName(const std::type_info& type);

template <class T>
const std::string& TypeName() {
  static const std::string name = ShortTypeName(typeid(T));
  return name;
}

}  // namespace engine
