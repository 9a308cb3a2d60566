#pragma once
// A file replaced whole or not at all, written for as long as it takes: into an unnamed file
// in the target's folder that is linked into place only when complete, so that a failed write
// (a full disk, a file-size limit) or a process killed on the way keeps the old file and
// leaves nothing beside it.
//
// Where the file system has no unnamed files, the file being written is named
// ".<name>.XXXXXX" beside the target (six random letters) and only a killed process leaves it.
// A character device (/dev/null, a terminal) or a pipe at the target is written in place; a
// block device is refused.

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "platform/screenshot/target_path.h"

namespace platform {

class Replacement {
 public:
  Replacement() = default;
  // Abandons what is not committed.
  ~Replacement() { abandon(); }
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  // Starts replacing `path`, resolved as resolve_target() does (a link is followed, and stays
  // a link). False with the reason (the system's own where it has one) when the target cannot
  // be replaced: a missing or unwritable folder, a folder or a block device at the target, a
  // link that another user made in a shared folder. A pipe nobody reads waits here, and a
  // signal ends the wait. Abandons a replacement begun before.
  bool open(const std::string& path, std::string& error);

  // The names a new file may take in turn: the one after `taken` (nullopt: none is left).
  using NextName = std::function<std::optional<std::string>(const std::string& taken)>;

  // Starts writing a new file at `path`, which must replace no other: as open(), but commit()
  // claims the name in one step and never replaces a file that has it, one made meanwhile by
  // another process included; while a name is taken it tries the names `next` gives, each in
  // the same folder as `path`. The file has the usual permissions.
  bool open_new(const std::string& path, NextName next, std::string& error);

  // The open file to write to, as much and as long as needed; null when none is open. Not to
  // be closed by the caller.
  std::FILE* file() const { return file_; }

  // Flushes and syncs the file and puts it in place of the target, with the old file's
  // permissions less its set-user-ID and set-group-ID bits and, where this process may, its
  // owner and group (a new file has the usual permissions). False with the reason when the
  // file could not be written whole or put in place; the old target is then untouched and
  // nothing is left beside it. Either way the replacement is over.
  bool commit(std::string& error);

  // Ends the replacement without touching the target; nothing is left beside it.
  void abandon();

  // The path the last successful commit() put the file at: `path` as given to open(), or, for
  // open_new(), with the name it took.
  const std::string& placed() const { return placed_; }

 private:
  bool open_in_place(std::string& error);
  bool open_beside(std::string& error);
  bool put_in_place(std::string& error);
  bool put_in_place_new(std::string& error);
  // Gives the file `name`, only if no file has it (errno EEXIST when one has).
  bool claim(const std::string& name);
  // Links the unnamed file being written as `name`, only if no file has it.
  bool link_unnamed(const std::string& name);
  void close_file();

  TargetPath target_;
  std::FILE* file_ = nullptr;
  bool in_place_ = false;
  bool holding_ = false;   // of SIGXFSZ, ignored while open
  std::string temporary_;  // the name of the file being written, where it has one
  NextName next_;          // for a new file: the names it may take; empty: it replaces
  std::string path_, placed_;
};

}  // namespace platform
