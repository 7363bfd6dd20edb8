#pragma once
// The texts of the generated files, one function per file. Each renders the whole file in
// memory; the callers in GenerateApps.cpp and CardDriverFiles.cpp write them.
#include <cstdint>
#include <string>

namespace mwr {

class Application;
class Card;
class Overseer;

// Middleware setup library (the application's lists are built by buildMsgs).
std::string makefileText(const std::string& appName);
// Throws "Lynkwr value LYNKWR_AFDX_PAYLOAD_SIZE_MAX cannot be < 45" when AFDX messages exist
// and none is 45 bytes or more.
std::string lynkwrDefineText(const Application& application);
std::string lynkwrSetupHText(const Application& application);
std::string lynkwrSetupCText(const Application& application);

// No-hardware declaration of the application's routes; a storage method outside the four
// known ones throws mwr_read_exception.
std::string noHardwareSetupCText(const Application& application);
std::string noHardwareSetupHText();

// Supervisor setup library.
std::string supSetupHText();
std::string supSetupCText(const Overseer& overseer);

// Partitioned targets: APEX ports (korvanLib.h and partition.xml) or device files.
std::string apexKorvanLibText(const Application& application);
std::string apexPartitionText(const Application& application);
std::string iosKorvanLibText(const Application& application);

// Driver files of a card hosting partitioned applications.
std::string korvanParts1Text(const Card& card);
std::string korvanParts2Text(const Card& card);
std::string cardPartitionText(const Card& card);
std::string cardMosText(const Card& card);
// "1.CARD": the card's directory under driver/.
std::string cardDriverDirectoryName(uint16_t eqpPhyNum, const std::string& cardName);
// Throws when that directory would leave driver/ (see checkDirectoryName).
void checkCardDirectoryName(uint16_t eqpPhyNum, const std::string& cardName);

} // namespace mwr
