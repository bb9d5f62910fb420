/*
 * Counts the CPUs in the process's affinity mask and sets the rasteriser's thread count to one
 * more: two CPUs give 3.
 */
#include "app/frontend/platform_threads.hpp"

#include <sched.h>

#include <cstdlib>
#include <string>

namespace frontend {

void fitRasteriserThreadsToCpus() {
    if (std::getenv("LP_NUM_THREADS")) return;
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    if (sched_getaffinity(0, sizeof cpus, &cpus) != 0) return;
    const int usable = CPU_COUNT(&cpus);
    if (usable <= 0) return;
    setenv("LP_NUM_THREADS", std::to_string(usable + 1).c_str(), 0);
}

}  // namespace frontend
