/*
 * A single virtual card serving both the driver and the bench network. Driver writes that do not
 * parse as load-protocol frames are queued as traffic; load frames, and frames from the network,
 * go through the card logic with a PCI or Ethernet answer address. Each state change is saved to
 * the state file at once.
 */
#include "vcard/VirtualCard.h"

#include "korvan/korvan.h"
#include "vcard/StateFile.h"

#include <iostream>

namespace korvan::vcard {

namespace {
const char *const kCannotWriteState = "korvan_vcard: cannot write ";
}

VirtualCard::VirtualCard(const AesKey &masterKey, std::string statePath, FlashProcedure flash)
    : logic_(masterKey, flash), statePath_(std::move(statePath)) {}

void VirtualCard::write(uint32_t korvanId, Frame frame, uint64_t nowUs) {
    const auto load = parseInnerFrame(frame.data(), frame.size());
    if (!load) {
        board_.queueFrame(korvanId, std::move(frame), nowUs);
        return;
    }
    // The fault player may drop a load frame, in which case it is neither handled nor answered.
    if (!faults_.takeLoadFrame())
        return;
    AnswerAddress address;
    address.path = Path::Pci;
    CardOutput output = logic_.handle(bench_, korvanId, *load, address);
    if (output.stateChanged)
        saveState();
    // The fault player is given the answers before any of them is queued.
    faults_.onAnswers(output.answers);
    for (Frame &answer : output.answers)
        board_.queueFrame(KORVAN_ANSWER_CHANNEL, std::move(answer), nowUs);
}

std::vector<Frame> VirtualCard::receiveNetworkFrame(const uint8_t *bytes, size_t length) {
    const auto network = parseFullFrame(bytes, length);
    if (!network || !faults_.takeLoadFrame())
        return {};
    AnswerAddress address;
    address.path = Path::Ethernet;
    address.sequence = network->sequence;
    address.requester = network->source;
    CardOutput output = logic_.handle(bench_, network->korvanId, network->frame, address);
    if (output.stateChanged)
        saveState();
    faults_.onAnswers(output.answers);
    // Network answers are returned to the caller to send rather than queued on the board.
    return std::move(output.answers);
}

void VirtualCard::resetBoard() { board_.clearChannels(); }

bool VirtualCard::saveState() const {
    if (writeFileAtomically(statePath_, renderStateJson(bench_)))
        return true;
    std::cerr << kCannotWriteState << statePath_ << '\n';
    return false;
}

} // namespace korvan::vcard
