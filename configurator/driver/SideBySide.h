#pragma once
// Runs independent pieces of work at the same time: the first on the calling thread, each
// other one on a helper thread of its own. The outcome is that of running them one after the
// other, in order: every piece is finished when the call returns, and the first failure in
// order is the one thrown. When no helper thread can be started, the piece runs on the
// calling thread instead.
#include <functional>
#include <vector>

namespace mwr {

void runSideBySide(const std::vector<std::function<void()>>& pieces);

} // namespace mwr
