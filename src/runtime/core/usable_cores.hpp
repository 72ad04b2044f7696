#pragma once
// UsableCores: how many cores this process may run on. Not the machine's count: a process pinned to
// two cores (a CI runner, a phone's little cluster under a scheduler's mask) that starts a thread per
// core of the machine only makes its threads take turns.

namespace rt {

/// The cores in this process's affinity mask, or the machine's count where there is no mask; at least 1.
int UsableCores();

}  // namespace rt
