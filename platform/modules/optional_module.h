#pragma once
// An optional module: a small shared object of the program's (lib/<arch>/land1/NAME.so) that
// links its own libraries the ordinary way and exports one C function returning one table of
// entry points. The program opens it only when a run first needs what it does, so that a run
// which never does loads none of its libraries. module_places.h says where it is looked for.
//
// A module's table starts with `uint32_t interface`, which changes whenever the table does:
// a module built for another table is refused.

#include <cstdint>
#include <string>

namespace platform::modules {

struct ModuleSpec {
  const char* file;        // "window.so"
  const char* entry;       // the one exported function: extern "C" const Table* ENTRY()
  uint32_t interface;      // what the table's first member must be
  const char* libraries;   // the Debian packages of the libraries it links, for a missing one
  const char* how_to_get;  // what to install when the module itself is missing
};

// The module's exported function, or null with one line saying why: the module is in none of
// the folders (all of them named, and how_to_get), it or a library it needs cannot be loaded
// (the loader's words, and the packages when a library is missing). Kept loaded for the life
// of the process. Each call opens afresh: keep the result.
struct OpenedModule {
  void* entry = nullptr;
  std::string path;  // the module's file, when found
  std::string why;   // when entry is null
};
OpenedModule open_module(const ModuleSpec& wanted);

template <class Table>
struct LoadedModule {
  const Table* table = nullptr;
  std::string why;  // when table is null
};

// The module's table, checked against the interface this program was built with.
template <class Table>
LoadedModule<Table> load_module(const ModuleSpec& wanted) {
  const OpenedModule opened = open_module(wanted);
  if (!opened.entry) return {nullptr, opened.why};
  const auto entry = reinterpret_cast<const Table* (*)()>(opened.entry);
  const Table* table = entry();
  if (!table || table->interface != wanted.interface)
    return {nullptr, "its module " + opened.path + " belongs to another build"};
  return {table, ""};
}

}  // namespace platform::modules
