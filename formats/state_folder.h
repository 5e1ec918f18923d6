#pragma once

// Where tessery keeps what it writes for the user's sake beside the user's own
// files: the journal of each run and the earlier versions of replaced files.

#include <string>

namespace files {

// $XDG_STATE_HOME/tessery, else ~/.local/state/tessery (an XDG_STATE_HOME
// that is not an absolute path counts as unset, as the base directory rules
// say); empty when neither that nor HOME is set. Nothing is created.
std::string stateFolder();

// TESSERY_JOURNAL=off: no journal and no kept versions, for scripts and
// tests that want none.
bool keepingOff();

}  // namespace files
