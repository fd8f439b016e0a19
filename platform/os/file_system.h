// file_system.h - the few file calls that each system supplies for writing a file the user asked
// for (os.h: writeProblem, beginWrite, commitWrite). Which way a file is written is decided once,
// in file_write.cpp; what is here only looks at a path or moves bytes, each system in its own way.
// Private to the os layer. Failures come back as errno values.
#pragma once

#include <csignal>
#include <cstdio>
#include <string>

namespace platform::os::files {

// The signal of a write past the file size limit, which cuts a file; Windows has none.
#ifdef SIGXFSZ
inline constexpr int kFileSizeSignal = SIGXFSZ;
#else
inline constexpr int kFileSizeSignal = -1;
#endif

// The end of reading a whole file into `text`, which holds `length` bytes read of at most
// limit + 1: the text, or kFileTooLarge (os.h) when there was more than `limit`.
int keepRead(std::string& text, std::size_t length, std::size_t limit);

// What is at a path that is to be written, links followed.
struct Facts {
  enum Kind { kMissing, kRegular, kFolder, kOther } kind = kOther;
  // Why the path could not be looked at (kOther), or 0.
  int error = 0;
  // 1 or 2 when the path is the file, pipe or device that standard output or error writes to.
  int standardStream = 0;
  // An existing regular file or device that the process may write.
  bool writable = false;
  // A rename over the file leaves the same file a plain write would: one link, the writer's own,
  // and nothing else that a new file would not keep.
  bool renameKeepsIt = false;
  // Where a rename puts the file: the path with the links of its last part followed. Empty for a
  // path that names no file in a folder (an open file of the process).
  std::string target;
};
Facts lookAt(const std::string& path);

// 0 when a new file may be made in the folder of `target` and renamed over it, else the errno
// that says why not.
int folderProblem(const std::string& target);

// A new hidden file beside `target`, open for writing, with the permissions `facts` asks to keep;
// its name goes to `temp`. nullptr with errno set when none could be made.
std::FILE* createBeside(const Facts& facts, std::string& temp);
// A file of no name that holds what is to be written in place at the end; nullptr with errno.
std::FILE* createScratch();

// On the disk: after a crash of the machine the file is the old or the new. 0 or an errno.
int syncToDisk(std::FILE* stream);
// Puts `temp` in the place of `target`. 0 or an errno.
int replace(const std::string& temp, const std::string& target);
void remove(const std::string& temp);
// Writes the whole of `scratch` into the file at `path`, in place of what it held. 0 or an errno.
// Called from the handler of a signal that ends the process too: system calls only.
int copyInPlace(std::FILE* scratch, const std::string& path);

}  // namespace platform::os::files
