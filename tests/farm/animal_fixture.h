// Animal tests: the ROM tables of stalls, homes, troughs and egg bits filled with values that tell
// their entries apart, and the cow and chicken records read and written whole.
#pragma once

#include <cstring>
#include <vector>

#include "game/farm/animal.h"
#include "tests/farm/farm_fixture.h"

class AnimalTest : public FarmTest {
protected:
    void SetUp() override {
        FarmTest::SetUp();
        cpu.pb = ANIMAL_BANK;
        for (u16 i = 0; i < 13; ++i) {
            romb_put16(rom, COW_STALL_POS + 4u * i, stall_x(i));
            romb_put16(rom, COW_STALL_POS + 4u * i + 2, stall_y(i));
            romb_put16(rom, CHICKEN_HOME_POS + 4u * i, static_cast<u16>(300 + i));
            romb_put16(rom, CHICKEN_HOME_POS + 4u * i + 2, static_cast<u16>(400 + i));
            romb_put16(rom, FEED_SLOT_BITS + 2u * i, static_cast<u16>(1u << i));
            romb_put16(rom, HEN_EGG_MASKS + 2u * i, static_cast<u16>(0x8000u >> i));
        }
        wr8(w_map_width_class, 4);
    }
    static u16 stall_x(u16 i) { return static_cast<u16>(100 + i); }
    static u16 stall_y(u16 i) { return static_cast<u16>(200 + i); }

    CowRecord cow(u32 i) const {
        CowRecord r;
        std::memcpy(&r, wram + wram_elem(w_cows) + sizeof r * i, sizeof r);
        return r;
    }
    void put_cow(u32 i, const CowRecord& r) { std::memcpy(wram + wram_elem(w_cows) + sizeof r * i, &r, sizeof r); }
    ChickenRecord chicken(u32 k) const {
        ChickenRecord r;
        std::memcpy(&r, wram + wram_elem(w_chickens) + sizeof r * k, sizeof r);
        return r;
    }
    void put_chicken(u32 k, const ChickenRecord& r) {
        std::memcpy(wram + wram_elem(w_chickens) + sizeof r * k, &r, sizeof r);
    }
    // An adult cow in the barn with the given happiness.
    static CowRecord adult(u8 happiness = 100, u8 map = MAP_BARN) {
        return CowRecord{COW_FLAG_PRESENT | COW_FLAG_ADULT, 0, map, 0, happiness, 0, {0, 0}, 10, 20, {1, 2, 3, 4}};
    }
    static ChickenRecord hen(u8 location = MAP_COOP) {
        return ChickenRecord{CHICKEN_FLAG_PRESENT | CHICKEN_FLAG_HEN, location, 0, 0, 50, 60};
    }
    u32 dp72() const { return rd24(w_src_ptr); }
};

// A record's bytes, to compare records whole.
template <typename Record>
std::vector<u8> raw(const Record& r) {
    const u8* p = reinterpret_cast<const u8*>(&r);
    return std::vector<u8>(p, p + sizeof r);
}
