#pragma once
// Where a file that a capture writes really lies: its path resolved one name at a time on
// folder descriptors, so that what is written is the file looked at, and so that another user
// cannot point a capture at a file of this user's with a link in a shared folder.

#include <sys/stat.h>

#include <string>

namespace platform {

// An open descriptor, closed with its owner.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() { reset(); }
  Descriptor(Descriptor&& other) noexcept : fd_(other.release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void reset(int fd = -1);

 private:
  int fd_ = -1;
};

struct TargetPath {
  Descriptor folder;  // the folder the file lies in (O_PATH)
  std::string name;   // its name there, never a link
  bool exists = false;
  struct stat status {};  // the file's, when it exists
};

// Resolves `path` from the current folder. A link is followed as the kernel follows one in
// a sticky world-writable folder, whatever the system's setting: only when the link belongs
// to this user or to the folder's owner. A link to nothing leads to where the file would be,
// as a link to a file does. False with the system's reason, or one of ours for a refused
// link, when a folder on the way is missing or cannot be searched, or the path names a folder.
bool resolve_target(const std::string& path, TargetPath& target, std::string& error);

}  // namespace platform
