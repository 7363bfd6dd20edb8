/*
 * Reads a test fault from the environment as a kind and a count N, then plays it. FaultPlayer
 * keeps counting across calls and acts only when a running count reaches N. Frame faults (lose,
 * stop, die) act in takeLoadFrame and answer faults (drop, corrupt) act in onAnswers, each with
 * its own counter.
 */
#include "vcard/FaultPlan.h"

#include "korvan/korvutilFrame.h"

#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace korvan::vcard {

const char *const kFaultVariable = "KORVAN_VCARD_FAULT";

namespace {

const char *const kBadFault =
    "KORVAN_VCARD_FAULT names no fault (drop-answer:N, corrupt-answer:N, lose-frame:N, stop:N or die:N, "
    "N from 1): ";

struct FaultName {
    const char *name;
    FaultKind kind;
};
const FaultName kFaultNames[] = {
    {"drop-answer", FaultKind::DropAnswer},
    {"corrupt-answer", FaultKind::CorruptAnswer},
    {"lose-frame", FaultKind::LoseFrame},
    {"stop", FaultKind::Stop},
    {"die", FaultKind::Die},
};
constexpr unsigned long kMaxCount = 1000000;

std::optional<unsigned long> parseCount(const std::string &text) {
    // Allowing at most seven digits keeps strtoul from overflowing. With 1000000 as the cap, "0"
    // and "2000000" are both refused.
    if (text.empty() || text.size() > 7 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const unsigned long count = std::strtoul(text.c_str(), nullptr, 10);
    if (count == 0 || count > kMaxCount)
        return std::nullopt;
    return count;
}

// The answer's body: what the loader reads of it (state, proof, flash state).
void corrupt(Frame &answer) {
    for (size_t i = KVU_ANSWER_OFF_BODY; i < answer.size(); ++i)
        answer[i] = static_cast<uint8_t>(~answer[i]);
}

} // namespace

std::optional<FaultPlan> parseFault(const std::string &text, std::string &error) {
    const size_t colon = text.find(':');
    if (colon != std::string::npos) {
        // The text before the colon must equal a name exactly: "die:3" gives Die with count 3,
        // while "dies:3" or "die:0" falls through to the error.
        const auto count = parseCount(text.substr(colon + 1));
        for (const FaultName &fault : kFaultNames) {
            if (count && text.compare(0, colon, fault.name) == 0)
                return FaultPlan{fault.kind, *count};
        }
    }
    error = kBadFault + text;
    return std::nullopt;
}

std::optional<FaultPlan> faultFromEnvironment(std::string &error) {
    const char *text = std::getenv(kFaultVariable);
    if (text == nullptr)
        return FaultPlan{};
    return parseFault(text, error);
}

bool FaultPlayer::takeLoadFrame() {
    // Only the N-th frame is affected. Every later frame passes because the count never equals N
    // again.
    if (plan_.kind == FaultKind::None || ++frames_ != plan_.count)
        return true;
    switch (plan_.kind) {
    case FaultKind::LoseFrame:
        return false;
    case FaultKind::Stop:
        ::raise(SIGSTOP);
        return true;
    case FaultKind::Die:
        ::kill(::getpid(), SIGKILL);
        return false;
    default:
        return true;
    }
}

void FaultPlayer::onAnswers(std::vector<Frame> &answers) {
    if (plan_.kind != FaultKind::DropAnswer && plan_.kind != FaultKind::CorruptAnswer)
        return;
    // Answers are numbered across calls. With corrupt-answer:3 and batches of two answers, the
    // first answer of the second batch is the one flipped.
    for (auto answer = answers.begin(); answer != answers.end();) {
        if (++answers_ != plan_.count) {
            ++answer;
        } else if (plan_.kind == FaultKind::DropAnswer) {
            answer = answers.erase(answer);
        } else {
            corrupt(*answer++);
        }
    }
}

} // namespace korvan::vcard
