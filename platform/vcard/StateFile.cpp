#include "vcard/StateFile.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace korvan::vcard {

std::string stateKey(uint32_t korvanId) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", korvanId);
    return text;
}

std::string cardStateFields(const CardState &card) {
    std::ostringstream out;
    out << "\"blocks\": " << card.blocks << ", \"counter\": " << card.counter
        << ", \"vector\": " << card.vector << ", \"equipment\": " << unsigned{card.equipment}
        << ", \"card\": " << unsigned{card.card} << ", \"flashStamp\": " << card.flashStamp
        << ", \"lastReset\": " << card.lastReset
        << ", \"authenticated\": " << (card.authenticated ? "true" : "false");
    return out.str();
}

namespace {

void renderCard(std::ostringstream &out, uint32_t id, const CardState &card) {
    out << '"' << stateKey(id) << "\": {" << cardStateFields(card) << '}';
}

} // namespace

std::string renderStateJson(const BenchState &bench) {
    std::ostringstream out;
    out << "{\"cards\": {";
    const char *separator = "";
    for (const auto &[id, card] : bench.cards) {
        out << separator;
        renderCard(out, id, card);
        separator = ", ";
    }
    out << "}}\n";
    return out.str();
}

bool writeFileAtomically(const std::string &path, const std::string &text) {
    const std::string temporary = path + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file)
            return false;
        file << text;
        file.flush();
        if (!file) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace korvan::vcard
