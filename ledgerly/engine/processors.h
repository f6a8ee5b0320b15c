// How many processors this process may run on, which decides whether a second thread can
// work beside the first or would only take turns with it. Each platform has its own
// implementation file beside this header; the build picks one.
#pragma once

namespace ledgerly {

// At least 1. A process limited to some of the machine's processors (an affinity mask, as
// `taskset` sets) counts only those.
unsigned UsableProcessors();

}  // namespace ledgerly
