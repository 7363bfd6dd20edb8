/*
 * Turns a bench's card load states into JSON text and writes files so that readers see either the
 * old content or the new, never a partial one. renderStateJson wraps one entry per card, built
 * from stateKey and cardStateFields, in a cards object; writeFileAtomically writes an owner-only
 * temporary file and renames it over the target.
 */
#include "vcard/StateFile.h"

#include "vcard/OwnerOnly.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace korvan::vcard {

std::string stateKey(uint32_t korvanId) {
    char text[16];
    // Lowercase hex without padding, so id 1281 becomes "0x501"; 16 bytes hold the ten characters
    // of any 32-bit value plus the terminator.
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
    // The separator stays empty until after the first card, so no comma leads the list; a bench
    // with no cards gives {"cards": {}}.
    const char *separator = "";
    for (const auto &[id, card] : bench.cards) {
        out << separator;
        renderCard(out, id, card);
        separator = ", ";
    }
    out << "}}\n";
    return out.str();
}

namespace {

// Writes the whole text to a new file readable by the owner alone; false on any failure.
bool writeOwnerFile(const std::string &path, const std::string &text) {
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, kOwnerFileMode);
    if (fd < 0)
        return false;
    // The mode is set again because open's mode is narrowed by the umask and applies only when the
    // file is created.
    bool written = ::fchmod(fd, kOwnerFileMode) == 0;
    for (size_t done = 0; written && done < text.size();) {
        const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
        // A write cut short by a signal is retried; a failed or zero-byte write ends the loop as a
        // failure.
        if (put < 0 && errno == EINTR)
            continue;
        written = put > 0;
        if (written)
            done += static_cast<size_t>(put);
    }
    return ::close(fd) == 0 && written;
}

} // namespace

bool writeFileAtomically(const std::string &path, const std::string &text) {
    // The process id in the temporary name keeps two processes saving to the same path from
    // writing into one temporary file.
    const std::string temporary = path + ".tmp" + std::to_string(::getpid());
    if (!writeOwnerFile(temporary, text) || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace korvan::vcard
