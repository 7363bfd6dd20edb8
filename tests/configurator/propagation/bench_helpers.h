#pragma once
// Small benches for the propagation tests, written as a few lines of text:
//
//   card EQP.CARD TYPE [id=0x503] PORT...     PORT = NAME:TYPE:PHYNUM[:flag,flag...]
//       port flags: bb (backbone), 10M/100M/1G/10G, ptp, only=A|B (restrictive ports)
//       AFDX port flags: net=N, side=N, loc=N, itf=N
//   link EQP.CARD.PORT EQP.CARD.PORT
//   route KIND TRANSMITTER RECEIVER... [option...]
//       options: id=0x..., app=NAME, return, tcp, udp, arp, icmp, vl=N, redundant, rm,
//       ipsrc=A.B.C.D, ipdst=A.B.C.D, mask=A.B.C.D (both masks), macsrc=HEX, macdst=HEX,
//       frame=N, buffers=N, storage=N
#include "model/System.h"
#include "support/ThrownText.h"

#include <functional>
#include <memory>
#include <string>

namespace mwr::test {

std::unique_ptr<System> buildBench(const std::string& text);
// Builds the bench, sets the entry point (dotted text, may be empty) and runs the pipeline.
std::unique_ptr<System> configuredBench(const std::string& text, const std::string& entry,
                                        TypeSystem typeSystem = TypeSystem::RAM, bool withResponses = true);
// The message of the configurator exception the call throws, or "" when it throws none.
using mwr_test::thrownText;
// What `view` returns, or "error: " + the message of the configurator exception it throws.
std::string viewOrError(const std::function<std::string()>& view);
// The records view of the configured bench, or "error: " + the message it stopped with.
std::string recordsOrError(const std::string& text, const std::string& entry,
                           TypeSystem typeSystem = TypeSystem::RAM, bool withResponses = true);
// The route records of the named card only, as the records view prints them.
std::string recordsOfCard(const System& system, const std::string& cardLine);

} // namespace mwr::test
