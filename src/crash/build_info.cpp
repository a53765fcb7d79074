// The version and the GNU build id of the executable, kept in a fixed buffer for crash records.

#include "crash/build_info.h"

#include <elf.h>
#include <link.h>

#include <cstdio>
#include <cstring>

namespace torvo::crash {

namespace {

char g_info[160] = "torvo " TORVO_VERSION ", build unknown";

// The build id note of the first loaded object (the executable itself), as hexadecimal.
int find_build_id(dl_phdr_info* info, size_t, void* out) {
    auto* hex = static_cast<char*>(out);
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_NOTE) continue;
        const char* p = reinterpret_cast<const char*>(info->dlpi_addr + ph.p_vaddr);
        const char* end = p + ph.p_memsz;
        while (p + sizeof(ElfW(Nhdr)) <= end) {
            auto* note = reinterpret_cast<const ElfW(Nhdr)*>(p);
            const char* name = p + sizeof(ElfW(Nhdr));
            const char* desc = name + ((note->n_namesz + 3) & ~3u);
            if (note->n_type == NT_GNU_BUILD_ID && note->n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
                std::size_t n = note->n_descsz < 32 ? note->n_descsz : 32;
                for (std::size_t k = 0; k < n; ++k)
                    std::snprintf(hex + 2 * k, 3, "%02x", static_cast<unsigned char>(desc[k]));
                return 1;
            }
            p = desc + ((note->n_descsz + 3) & ~3u);
        }
    }
    return 1;  // only the executable counts
}

}  // namespace

void remember_build_info() {
    char hex[65] = "";
    dl_iterate_phdr(&find_build_id, hex);
    if (hex[0] != '\0') std::snprintf(g_info, sizeof g_info, "torvo %s, build %s", TORVO_VERSION, hex);
}

const char* build_info() { return g_info; }

}  // namespace torvo::crash
