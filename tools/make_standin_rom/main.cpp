// make_standin_rom OUT.sfc: writes the stand-in cartridge (a 2 MiB LoROM image titled
// "STANDIN TEST", with the stand-in world) for runs of the program without the player's ROM. The
// file is written beside the target under a temporary name and then renamed over it.
#include <cstdio>
#include <string>

#include "tests/support/standin_front.h"
#include "tests/support/standin_rom.h"
#include "tests/support/standin_world.h"
#include "tools/tool_args.h"

int main(int argc, char** argv) {
    const int refused = tool_args_check(argc, argv, "make_standin_rom OUT.sfc", 1, 1);
    if (refused >= 0) return refused;
    const std::string target = argv[1];
    const std::string temp = target + ".tmp";
    RomBuilder rom = standin_rom_build();
    standin_rom_add_world(rom);
    standin_rom_add_front_end(rom);
    standin_rom_checksum(rom);
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (f == nullptr) {
        std::fprintf(stderr, "make_standin_rom: cannot write %s\n", temp.c_str());
        return 1;
    }
    const size_t written = std::fwrite(rom.image.data(), 1, rom.image.size(), f);
    const bool closed = std::fclose(f) == 0;
    if (written != rom.image.size() || !closed || std::rename(temp.c_str(), target.c_str()) != 0) {
        std::remove(temp.c_str());
        std::fprintf(stderr, "make_standin_rom: cannot write %s\n", target.c_str());
        return 1;
    }
    std::printf("make_standin_rom: wrote %s (%zu bytes)\n", target.c_str(), rom.image.size());
    return 0;
}
