#include "platform/screenshot/replace_file.h"

#include <cerrno>

#include "platform/screenshot/replacement.h"

namespace platform {

bool replace_file(const std::string& path,
                  const std::function<bool(std::FILE* file, std::string& error)>& write,
                  std::string& error) {
  Replacement replacement;
  if (!replacement.open(path, error)) return false;
  errno = 0;  // the writer's reason, where it has only errno
  if (!write(replacement.file(), error)) return false;  // abandoned with the replacement
  return replacement.commit(error);
}

}  // namespace platform
