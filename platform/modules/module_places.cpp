#include "platform/modules/module_places.h"

#include <elf.h>
#include <link.h>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <system_error>

namespace platform::modules {
namespace {

namespace fs = std::filesystem;

// The program's folder, from the kernel (not argv[0], which the caller chooses).
fs::path program_folder() {
  std::error_code error;
  const fs::path program = fs::read_symlink("/proc/self/exe", error);
  return error ? fs::path() : program.parent_path();
}

struct RunPathSearch {
  uintptr_t code = 0;  // an address inside the object looked for
  std::string run_path;
  std::string file;  // the object's file ("" for the program)
  bool found = false;
};

// Whether `info`'s loaded segments hold address `code`.
bool holds(const dl_phdr_info& info, uintptr_t code) {
  for (ElfW(Half) i = 0; i < info.dlpi_phnum; ++i) {
    const ElfW(Phdr)& p = info.dlpi_phdr[i];
    const uintptr_t start = info.dlpi_addr + p.p_vaddr;
    if (p.p_type == PT_LOAD && code >= start && code - start < p.p_memsz) return true;
  }
  return false;
}

int find_run_path(dl_phdr_info* info, std::size_t, void* data) {
  auto& search = *static_cast<RunPathSearch*>(data);
  if (!holds(*info, search.code)) return 0;
  search.found = true;
  search.file = info->dlpi_name ? info->dlpi_name : "";
  const ElfW(Dyn)* dynamic = nullptr;
  for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i)
    if (info->dlpi_phdr[i].p_type == PT_DYNAMIC)
      dynamic = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
  if (!dynamic) return 1;
  uintptr_t strings = 0;
  std::size_t run_path = SIZE_MAX, rpath = SIZE_MAX;
  for (const ElfW(Dyn)* d = dynamic; d->d_tag != DT_NULL; ++d) {
    if (d->d_tag == DT_STRTAB) strings = uintptr_t(d->d_un.d_ptr);
    if (d->d_tag == DT_RUNPATH) run_path = std::size_t(d->d_un.d_val);
    if (d->d_tag == DT_RPATH) rpath = std::size_t(d->d_un.d_val);
  }
  // The dynamic loader may or may not have moved the address by the load offset already: an
  // address below the offset is the file's own.
  if (strings && strings < info->dlpi_addr) strings += info->dlpi_addr;
  const std::size_t at = run_path != SIZE_MAX ? run_path : rpath;
  if (strings && at != SIZE_MAX) search.run_path = reinterpret_cast<const char*>(strings + at);
  return 1;
}

void add(std::vector<fs::path>& folders, fs::path folder) {
  if (folder.empty()) return;
  folder = folder.lexically_normal();
  if (std::find(folders.begin(), folders.end(), folder) == folders.end())
    folders.push_back(std::move(folder));
}

}  // namespace

std::vector<fs::path> own_run_path() {
  RunPathSearch search;
  search.code = reinterpret_cast<uintptr_t>(&find_run_path);
  dl_iterate_phdr(find_run_path, &search);
  if (!search.found || search.run_path.empty()) return {};
  const fs::path origin =
      search.file.empty() ? program_folder() : fs::path(search.file).parent_path();
  std::vector<fs::path> folders;
  std::string_view rest = search.run_path;
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    std::string entry(rest.substr(0, colon));
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    for (std::string_view name : {"${ORIGIN}", "$ORIGIN"})
      if (entry.compare(0, name.size(), name) == 0)
        entry = origin.string() + entry.substr(name.size());
    if (!entry.empty()) folders.emplace_back(entry);
  }
  return folders;
}

std::vector<fs::path> module_folders() {
  std::vector<fs::path> folders;
  const fs::path program = program_folder();
  if (!program.empty()) {
    // Installed: the library folder beside the programs' folder. In the build tree: beside
    // the program, or one folder up (the tests' and benchmarks' programs).
    add(folders, program / LAND1_MODULE_DIR_INSTALLED);
    add(folders, program / LAND1_MODULE_DIR_BUILD);
    add(folders, program / ".." / LAND1_MODULE_DIR_BUILD);
  }
  for (fs::path& folder : own_run_path()) add(folders, std::move(folder));
  return folders;
}

}  // namespace platform::modules
