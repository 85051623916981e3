// Files that a process of this program keeps beside the files it writes (a new file growing under
// a hidden name, an old one stepping aside) carry that process's id in their names, so that a
// later process can tell the leftovers of one that died from the files of one still at work.
#pragma once

#include <string>

namespace orv {

// Whether no process of that id runs any more. This process and a process that exists but may
// not be signalled count as running; so does an id that is not a process id at all.
bool ProcessHasEnded(long pid);

// The process id that Name carries right after Prefix, as decimal digits ended by Stop; -1 when
// Name does not begin with Prefix or no such digits follow.
long ProcessIdAfter(const std::string& name, const std::string& prefix, char stop);

}  // namespace orv
