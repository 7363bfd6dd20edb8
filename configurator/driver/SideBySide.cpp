/*
 * Starts every piece after the first as a future, runs the first piece on the calling thread, then
 * waits for each helper in index order. Only the earliest failure by position is kept, and it is
 * rethrown once every piece has finished.
 */
#include "driver/SideBySide.h"

#include <exception>
#include <future>
#include <system_error>

namespace mwr {

namespace {
std::future<void> startHelper(const std::function<void()>& piece) {
    try {
        // std::async with launch::async throws std::system_error when no thread can be started.
        return std::async(std::launch::async, piece);
    } catch (const std::system_error&) {
        // No thread to be had: the piece runs when its result is asked for.
        return std::async(std::launch::deferred, piece);
    }
}

void keepFirstFailure(std::exception_ptr& first, const std::function<void()>& run) {
    try {
        run();
    } catch (...) {
        // Later failures are dropped, so the order of these calls, not timing, decides which error
        // is thrown.
        if (!first)
            first = std::current_exception();
    }
}
} // namespace

void runSideBySide(const std::vector<std::function<void()>>& pieces) {
    if (pieces.empty())
        return;
    std::vector<std::future<void>> helpers;
    for (size_t index = 1; index < pieces.size(); ++index)
        helpers.push_back(startHelper(pieces[index]));
    std::exception_ptr first;
    keepFirstFailure(first, pieces.front());
    for (auto& helper : helpers)
        keepFirstFailure(first, [&helper] { helper.get(); });
    if (first)
        std::rethrow_exception(first);
}

} // namespace mwr
