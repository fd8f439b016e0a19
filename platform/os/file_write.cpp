// file_write.cpp - the way a file the user asked for is written (os.h: writeProblem, beginWrite,
// commitWrite, abandonWrite), decided once for every system; file_system.h has the calls that
// differ.
//
// Four ways, chosen by what is at the path:
//   through   the file, pipe or terminal that standard output or error already writes: written
//             through that open stream, after what the console wrote so far, appending where the
//             shell appends; never truncated, never renamed over.
//   replace   a new file, or a regular one that a rename keeps the same (one link, the writer's
//             own) in a folder that takes new files: written beside it and renamed over it when
//             whole, so that a failed write leaves the old file as it was.
//   in place  any other regular file the user may write (another user's file, one with more
//             links, one in a folder the user cannot write): the content is gathered in a
//             scratch file and written into the file at the end, in one go. Its owner, links and
//             permissions stay, as after `echo ... > file`.
//   direct    a device or a FIFO, or what cannot be looked at: opened and written as it comes.
// writeProblem takes the same decision, so that a run that starts is a run whose files can be
// written at its end.
#include <atomic>
#include <cassert>
#include <cerrno>
#include <cstdio>

#include "platform/os/end_of_run.h"
#include "platform/os/file_system.h"
#include "platform/os/os.h"

namespace platform::os {
namespace {

enum class Way { kRefused, kThrough, kReplace, kInPlace, kDirect };

struct Plan {
  Way way = Way::kRefused;
  int problem = 0;  // an errno: why the file cannot be written (refused, or direct: likely)
  files::Facts facts;
};

Plan planFor(const std::string& path) {
  Plan plan;
  if (path.empty()) {
    plan.problem = ENOENT;
    return plan;
  }
  plan.facts = files::lookAt(path);
  const files::Facts& f = plan.facts;
  if (f.kind == files::Facts::kFolder) {
    plan.problem = EISDIR;
  } else if (f.standardStream != 0) {
    plan.way = Way::kThrough;
  } else if (f.kind == files::Facts::kOther) {
    plan.way = Way::kDirect;  // its open says why not, if it cannot be written
    plan.problem = f.error != 0 ? f.error : f.writable ? 0 : EACCES;
  } else if (f.kind == files::Facts::kRegular && !f.writable) {
    plan.problem = EACCES;
  } else if (f.target.empty()) {
    plan.way = Way::kDirect;  // an open file of the process, no name in a folder
  } else {
    const int folderProblem = files::folderProblem(f.target);
    if (f.kind == files::Facts::kMissing) {
      plan.way = folderProblem == 0 ? Way::kReplace : Way::kRefused;
      plan.problem = folderProblem;
    } else {
      plan.way = f.renameKeepsIt && folderProblem == 0 ? Way::kReplace : Way::kInPlace;
    }
  }
  return plan;
}

// ---- The files between beginWrite and commitWrite ----

PendingFiles<std::string> g_pending;
using Pending = PendingFiles<std::string>::Slot;

// A slot's temp names the file beside the target (replace); empty, the stream is a scratch file
// to be copied into the target (in place).
void finishOnSignal(int sig) {
  g_pending.forEachUsed([sig](Pending& p, int use) {
    // SIGXFSZ: a write went past the file size limit, so the file is cut.
    const bool keep = use == Pending::kKeepOnSignal && sig != files::kFileSizeSignal;
    if (!p.temp.empty()) {
      if (!keep || files::replace(p.temp, p.target) != 0) files::remove(p.temp);
    } else if (keep) {
      files::copyInPlace(p.stream, p.target);
    }
  });
}

int lastError() {
  return errno != 0 ? errno : EIO;
}

int flushed(std::FILE* stream) {
  return std::fflush(stream) != 0 ? lastError() : std::ferror(stream) ? EIO : 0;
}

}  // namespace

int writeProblem(const std::string& path) {
  return planFor(path).problem;
}

std::FILE* beginWrite(const std::string& path, OnSignal onSignal) {
  const Plan plan = planFor(path);
  switch (plan.way) {
    case Way::kRefused:
      errno = plan.problem;
      return nullptr;
    case Way::kThrough:
      return plan.facts.standardStream == 1 ? stdout : stderr;
    case Way::kDirect:
      return std::fopen(path.c_str(), "wb");
    case Way::kReplace:
    case Way::kInPlace:
      break;
  }
  Pending* slot = g_pending.free();
  assert(slot && "a few files at a time");
  if (!slot) {
    errno = EMFILE;
    return nullptr;
  }
  static const bool signalsTaken = (atEndSignal(finishOnSignal), true);
  (void)signalsTaken;

  std::FILE* stream = nullptr;
  if (plan.way == Way::kReplace) {
    stream = files::createBeside(plan.facts, slot->temp);
    slot->target = plan.facts.target;
  } else {
    stream = files::createScratch();
    slot->temp.clear();
    slot->target = path;
  }
  if (!stream) return nullptr;
  slot->stream = stream;
  slot->use.store(onSignal == OnSignal::kKeep ? Pending::kKeepOnSignal : Pending::kRemoveOnSignal,
                  std::memory_order_release);
  return stream;
}

int commitWrite(std::FILE* stream) {
  if (stream == stdout || stream == stderr) return flushed(stream);
  Pending* slot = g_pending.of(stream);
  int error = flushed(stream);
  if (slot && !slot->temp.empty()) {
    if (error == 0) error = files::syncToDisk(stream);
    if (std::fclose(stream) != 0 && error == 0) error = lastError();
    if (error == 0) error = files::replace(slot->temp, slot->target);
    if (error != 0) files::remove(slot->temp);
  } else if (slot) {
    if (error == 0) error = files::copyInPlace(stream, slot->target);
    std::fclose(stream);
  } else if (std::fclose(stream) != 0 && error == 0) {
    error = lastError();
  }
  if (slot) g_pending.release(*slot);
  return error;
}

void abandonWrite(std::FILE* stream) {
  if (stream == stdout || stream == stderr) return;
  Pending* slot = g_pending.of(stream);
  std::fclose(stream);
  if (slot) {
    if (!slot->temp.empty()) files::remove(slot->temp);
    g_pending.release(*slot);
  }
}

}  // namespace platform::os

namespace platform::os::files {

int keepRead(std::string& text, std::size_t length, std::size_t limit) {
  text.resize(length);
  if (length <= limit) return 0;
  text.clear();
  return kFileTooLarge;
}

}  // namespace platform::os::files
