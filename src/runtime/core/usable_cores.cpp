#include "runtime/core/usable_cores.hpp"

#include <sched.h>

#include <algorithm>
#include <thread>

namespace rt {

int UsableCores() {
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    if (sched_getaffinity(0, sizeof cpus, &cpus) == 0 && CPU_COUNT(&cpus) > 0) return CPU_COUNT(&cpus);
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

}  // namespace rt
