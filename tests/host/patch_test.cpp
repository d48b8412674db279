// IPS and BPS patches.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/rom/crc32.h"
#include "host/rom/patch.h"
#include "tests/support/temp_files.h"

namespace {

using Bytes = std::vector<u8>;

// Applies a patch to a copy of `image`; the reason of a failure, or "" with `out` holding the result.
std::string apply(const Bytes& image, const Bytes& patch, Bytes* out, bool ips, bool header = false) {
    // ips_apply can change img.size (from a 64-byte image the tests below see 82 and 40), so data
    // and size are read only after the call.
    PatchImage img{static_cast<u8*>(std::malloc(image.size() + 1)), image.size()};
    std::memcpy(img.data, image.data(), image.size());
    // A null result means success. It is turned into "" so every test can compare the reason as a
    // string.
    const char* err = ips ? ips_apply(&img, patch.data(), patch.size(), header) : bps_apply(&img, patch.data(), patch.size());
    out->assign(img.data, img.data + img.size);
    std::free(img.data);
    return err != nullptr ? err : "";
}

// ---- IPS ---------------------------------------------------------------------------------------

Bytes text_bytes(const char* text) {
    return Bytes(text, text + std::strlen(text));
}

// An IPS builder whose calls chain. A record is a 3-byte big-endian offset, a 2-byte length and
// the data. A run is an offset, a length of 0, a 2-byte count and one fill byte. b has no end
// marker, so tests can build broken patches from it.
struct Ips {
    Bytes b = text_bytes("PATCH");
    Ips& record(u32 offset, const Bytes& data) {
        b.insert(b.end(), {u8(offset >> 16), u8(offset >> 8), u8(offset)});
        b.insert(b.end(), {u8(data.size() >> 8), u8(data.size())});
        b.insert(b.end(), data.begin(), data.end());
        return *this;
    }
    Ips& run(u32 offset, u16 count, u8 fill) {
        b.insert(b.end(), {u8(offset >> 16), u8(offset >> 8), u8(offset), 0, 0, u8(count >> 8), u8(count), fill});
        return *this;
    }
    Bytes end() const {
        Bytes out = b;
        out.insert(out.end(), {'E', 'O', 'F'});
        return out;
    }
    // end_cut appends the optional 3-byte big-endian length after "EOF", which truncates the
    // image.
    Bytes end_cut(u32 length) const {
        Bytes out = end();
        out.insert(out.end(), {u8(length >> 16), u8(length >> 8), u8(length)});
        return out;
    }
};

Bytes counting(u64 size) {
    Bytes b(size);
    // Multiplying by 7 (an odd number) makes every 256-byte stretch hold each byte value once, so
    // written, moved or zero-filled bytes differ from the original.
    for (u64 i = 0; i < size; ++i) b[i] = static_cast<u8>(i * 7 + 1);
    return b;
}

TEST(IpsTest, RecordsRunsGrowthAndTruncation) {
    const Bytes image = counting(64);
    Bytes out;

    // The run at 10 with count 3 fills bytes 10, 11 and 12.
    ASSERT_EQ(apply(image, Ips().record(2, {0xAA, 0xBB}).run(10, 3, 0xCC).end(), &out, true), "");
    Bytes want = image;
    want[2] = 0xAA; want[3] = 0xBB;
    want[10] = want[11] = want[12] = 0xCC;
    EXPECT_EQ(out, want);

    // Writing past the end grows the image; the gap is zeros.
    ASSERT_EQ(apply(image, Ips().record(70, {1, 2}).run(80, 2, 9).end(), &out, true), "");
    ASSERT_EQ(out.size(), 82u);
    EXPECT_EQ(Bytes(out.begin() + 64, out.begin() + 70), Bytes(6, 0));
    EXPECT_EQ(out[71], 2);
    EXPECT_EQ(out[81], 9);

    // The length after "EOF" cuts the image; 0 or a length not below the size changes nothing.
    ASSERT_EQ(apply(image, Ips().end_cut(40), &out, true), "");
    EXPECT_EQ(out, Bytes(image.begin(), image.begin() + 40));
    ASSERT_EQ(apply(image, Ips().end_cut(0), &out, true), "");
    EXPECT_EQ(out.size(), 64u);
    ASSERT_EQ(apply(image, Ips().end_cut(64), &out, true), "");
    EXPECT_EQ(out.size(), 64u);
    // Fewer than 3 bytes after "EOF": no length.
    Bytes two_after = Ips().end();
    two_after.insert(two_after.end(), {0, 0});
    ASSERT_EQ(apply(image, two_after, &out, true), "");
    EXPECT_EQ(out.size(), 64u);
}

TEST(IpsTest, HeaderOffsetsCountTheCopierHeader) {
    const Bytes image = counting(1024);
    Bytes out;
    // At 0 the record lies in the header the image does not have: skipped. At 512 it writes byte 0.
    ASSERT_EQ(apply(image, Ips().record(0, {0xEE}).run(100, 4, 0xEE).record(512, {0x11}).end(), &out, true, true), "");
    Bytes want = image;
    want[0] = 0x11;
    EXPECT_EQ(out, want);
    // Cut lengths also include the header: 512 + 300 leaves 300 bytes, and 512 alone would leave
    // 0, so it is ignored.
    ASSERT_EQ(apply(image, Ips().end_cut(512 + 300), &out, true, true), "");
    EXPECT_EQ(out.size(), 300u);
    ASSERT_EQ(apply(image, Ips().end_cut(512), &out, true, true), "");  // would cut to 0: ignored
    EXPECT_EQ(out.size(), 1024u);
}

TEST(IpsTest, AnOffsetSpellingEofEndsThePatch) {
    // A record cannot start at $454F46: those three bytes read as the end marker, so the record and
    // everything after it are not applied, and the patch still counts as good.
    const Bytes image = counting(64);
    Bytes patch = Ips().record(1, {0x55}).b;
    // 0x45 0x4F 0x46 spell "EOF" where the next offset should be, and 00 01 77 would have been a
    // one-byte record at that offset.
    patch.insert(patch.end(), {0x45, 0x4F, 0x46, 0x00, 0x01, 0x77});
    Bytes tail = Ips().record(2, {0x66}).end();
    // Skipping the first 5 bytes drops the second builder's "PATCH", so only its record at 2 and
    // its end marker are appended.
    patch.insert(patch.end(), tail.begin() + 5, tail.end());
    Bytes out;
    ASSERT_EQ(apply(image, patch, &out, true), "");
    Bytes want = image;
    want[1] = 0x55;
    EXPECT_EQ(out, want);
}

TEST(IpsTest, MalformedPatchesAreRefused) {
    const Bytes image = counting(64);
    struct Case {
        const char* what;
        Bytes patch;
        const char* reason;
    };
    // no_end lacks "EOF". short_data announces 5 bytes but has 2. short_run has its offset, zero
    // length and count 9 but no fill byte. short_record stops inside the length field.
    Bytes no_end = Ips().record(1, {1}).b;
    Bytes short_data = Ips().b;
    short_data.insert(short_data.end(), {0, 0, 1, 0, 5, 1, 2});
    Bytes short_run = Ips().b;
    short_run.insert(short_run.end(), {0, 0, 1, 0, 0, 0, 9});
    Bytes short_record = Ips().b;
    short_record.insert(short_record.end(), {0, 0, 1, 0});
    const Case cases[] = {
        {"too short", {'P', 'A', 'T', 'C', 'H', 'E', 'O'}, "not an IPS patch"},
        {"wrong magic", {'P', 'A', 'T', 'C', 'X', 'E', 'O', 'F'}, "not an IPS patch"},
        {"no end marker", no_end, "the patch ends too soon"},
        {"data cut short", short_data, "the patch ends too soon"},
        {"run cut short", short_run, "the patch ends too soon"},
        {"record header cut short", short_record, "the patch ends too soon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes out;
        EXPECT_EQ(apply(image, c.patch, &out, true), c.reason);
    }
}

TEST(IpsTest, ImageMayGrowToEightMebibytesAndNoFurther) {
    const Bytes image = counting(64);
    Bytes out;
    // Writes reaching past 0xFFFFFF are refused, because the image may not grow beyond
    // PATCH_IMAGE_MAX.
    ASSERT_EQ(apply(image, Ips().record(0xFFFFFE, {1, 2}).run(0xFFFFFF, 0x0001, 3).end(), &out, true), "the ROM would be too big");
    // An 8 MiB image built from runs: the last one ends exactly at 8 MiB.
    Ips fill;
    // Two runs of 0x8000 cover 0x7F0000..0x7FFFFF. The image then ends exactly at 0x800000, and
    // everything from 64 up to 0x7F0000 is zero-filled.
    for (u32 at = 0x7F0000; at < 0x800000; at += 0x8000) fill.run(at, 0x8000, 0xAB);
    ASSERT_EQ(apply(image, fill.end(), &out, true), "");
    EXPECT_EQ(out.size(), PATCH_IMAGE_MAX);
    EXPECT_EQ(out.back(), 0xAB);
    // One more byte at 0x800000 would make the image 8 MiB + 1.
    fill.run(0x800000, 1, 0xAB);
    EXPECT_EQ(apply(image, fill.end(), &out, true), "the ROM would be too big");
}

// ---- BPS ---------------------------------------------------------------------------------------

void put_number(Bytes* b, u64 v) {
    // Uses the same encoding as the mods test. For example 300: the low 7 bits 0x2C are written,
    // 300 >> 7 = 2 becomes 1 after the subtraction, and the last byte is 0x81.
    for (;;) {
        u8 x = v & 0x7F;
        v >>= 7;
        if (v == 0) {
            b->push_back(x | 0x80);
            return;
        }
        b->push_back(x);
        --v;
    }
}

// Writes the 32-bit value little-endian, lowest byte first.
void put_le32(Bytes* b, u32 v) {
    for (int i = 0; i < 4; ++i) b->push_back(static_cast<u8>(v >> (8 * i)));
}

// A BPS patch around a hand-written action stream, with correct CRCs.
Bytes bps(const Bytes& source, u64 target_size, u32 target_crc, const Bytes& actions, u64 meta = 0) {
    // The target CRC is a parameter so tests can give a wrong one. The source CRC and the patch
    // CRC are always computed, so a failure comes only from the part under test.
    Bytes b{'B', 'P', 'S', '1'};
    put_number(&b, source.size());
    put_number(&b, target_size);
    put_number(&b, meta);
    // The metadata is `meta` bytes of 'm' after its length, and the patch code has to step over
    // it.
    b.insert(b.end(), meta, 'm');
    b.insert(b.end(), actions.begin(), actions.end());
    put_le32(&b, crc32_compute(source.data(), source.size()));
    put_le32(&b, target_crc);
    put_le32(&b, crc32_compute(b.data(), b.size()));
    return b;
}

Bytes action(u64 kind, u64 len) {
    Bytes b;
    // Kinds 0 to 3 are source read, target read, source copy and target copy, as used in the test
    // below.
    put_number(&b, ((len - 1) << 2) | kind);
    return b;
}

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes offset(i64 delta) {
    Bytes b;
    // Relative offsets keep the sign in the lowest bit: offset(10) encodes 20 and offset(-1)
    // encodes 3.
    put_number(&b, (static_cast<u64>(delta < 0 ? -delta : delta) << 1) | (delta < 0 ? 1 : 0));
    return b;
}

TEST(BpsTest, HandWrittenActionsBuildTheTarget) {
    const Bytes source = counting(16);
    // source read 4, target read "XY", source copy 3 from 10, target copy 5 from 4 (overlapping run).
    Bytes target = {source[0], source[1], source[2], source[3], 'X', 'Y', source[10], source[11], source[12]};
    for (int i = 0; i < 5; ++i) target.push_back(target[4 + i]);
    // The first copy of each kind starts from position 0, so the deltas 10 and 4 read from source
    // positions 10..12 and target positions 4..8.
    Bytes actions = cat({action(0, 4), action(1, 2), {'X', 'Y'}, action(2, 3), offset(10), action(3, 5), offset(4)});
    Bytes out;
    // The 3 metadata bytes must be skipped before the first action is read.
    ASSERT_EQ(apply(source, bps(source, target.size(), crc32_compute(target.data(), target.size()), actions, 3), &out, false), "");
    EXPECT_EQ(out, target);
}

TEST(BpsTest, MalformedPatchesAreRefusedWithTheImageUntouched) {
    const Bytes source = counting(16);
    const Bytes four = {source[0], source[1], source[2], source[3]};
    const u32 crc4 = crc32_compute(four.data(), 4);
    struct Case {
        const char* what;
        Bytes patch;
        const char* reason;
    };
    Bytes good = bps(source, 4, crc4, action(0, 4));
    Bytes flipped = good;
    // Byte 5 is the target size (0x84 becomes 0x85). The patch CRC no longer matches, so the patch
    // is refused before the size is used.
    flipped[5] ^= 1;
    // Dropping the last byte shifts the footer, so the stored patch CRC is read from the wrong
    // bytes.
    Bytes truncated(good.begin(), good.end() - 1);
    Bytes other_source = counting(17);
    Bytes runaway = {'B', 'P', 'S', '1'};
    // Eight 0x00 bytes never set the top bit, so the source-size number never ends. The footer
    // CRCs are correct, which means the refusal comes from decoding, not from the CRC check.
    runaway.insert(runaway.end(), 8, 0x00);  // a number that never ends
    put_le32(&runaway, crc32_compute(source.data(), source.size()));
    put_le32(&runaway, 0);
    put_le32(&runaway, crc32_compute(runaway.data(), runaway.size()));
    // Reasons follow the check that fails: the length or magic, the patch CRC, the source CRC, the
    // actions reading or writing out of range, and finally the target length or CRC. The "too
    // short" case is shorter than the magic plus the 12-byte footer.
    const Case cases[] = {
        {"too short", {'B', 'P', 'S', '1', 0x80}, "not a BPS patch"},
        {"wrong magic", Bytes(20, 'B'), "not a BPS patch"},
        {"a byte changed", flipped, "the patch file is damaged"},
        {"cut short", truncated, "the patch file is damaged"},
        {"another source", bps(other_source, 4, crc4, action(0, 4)), "it was made for another ROM (or another mod changed it first)"},
        {"number runs on", runaway, "the patch is damaged"},
        {"target over 8 MiB", bps(source, PATCH_IMAGE_MAX + 1, 0, {}), "the patch is damaged"},
        {"writes past the target", bps(source, 4, crc4, action(0, 5)), "the patch is damaged"},
        {"reads past the source", bps(source, 20, 0, action(0, 17)), "the patch is damaged"},
        {"reads past the patch", bps(source, 4, crc4, cat({action(1, 4), {'a'}})), "the patch is damaged"},
        {"source copy below 0", bps(source, 4, crc4, cat({action(2, 4), offset(-1)})), "the patch is damaged"},
        {"source copy past the end", bps(source, 4, crc4, cat({action(2, 4), offset(13)})), "the patch is damaged"},
        {"target copy at the output", bps(source, 4, crc4, cat({action(0, 2), action(3, 2), offset(2)})), "the patch is damaged"},
        {"target copy of nothing", bps(source, 4, crc4, cat({action(3, 4), offset(0)})), "the patch is damaged"},
        {"too little output", bps(source, 4, crc4, action(0, 3)), "the result is not what the patch expects"},
        {"wrong target CRC", bps(source, 4, crc4 ^ 1, action(0, 4)), "the result is not what the patch expects"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes out;
        EXPECT_EQ(apply(source, c.patch, &out, false), c.reason);
        // Every refusal leaves the image as it was.
        EXPECT_EQ(out, source);
    }
    // Metadata reaching into the footer.
    Bytes meta = {'B', 'P', 'S', '1'};
    put_number(&meta, 16);
    put_number(&meta, 4);
    put_number(&meta, 5);
    put_le32(&meta, crc32_compute(source.data(), source.size()));
    put_le32(&meta, crc4);
    put_le32(&meta, crc32_compute(meta.data(), meta.size()));
    Bytes out;
    EXPECT_EQ(apply(source, meta, &out, false), "the patch is damaged");
}

// True when node runs here.
bool have_node() {
    // std::system returns 0 only when the command ran and succeeded.
    return std::system("node --version > /dev/null 2>&1") == 0;
}

// Patches made by an independent BPS tool: ours must rebuild each target byte for byte.
TEST(BpsTest, PatchesOfAnIndependentToolApply) {
    const char* cli = TL_SOURCE_DIR "/build-npm/node_modules/bps/bps.cli.js";
    // Under CI the check must never be lost quietly; by hand, without the tool, it is skipped.
    const char* ci = std::getenv("CI");
    // Only the exact value "true" counts as running under CI.
    const bool under_ci = ci != nullptr && std::strcmp(ci, "true") == 0;
    if (!file_exists(cli) || !have_node()) {
        if (under_ci) FAIL() << "the BPS tool is missing: tools/install-bps-tool.sh (run by ./test.sh) installs it";
        GTEST_SKIP() << "the independent BPS tool is not installed: tools/install-bps-tool.sh installs it";
    }
    TempDir tmp;
    const Bytes source = counting(96 * 1024);
    struct Case {
        const char* what;
        Bytes target;
    };
    Bytes changed = source;
    // Every 997th byte is flipped, which spreads changes across the whole 96 KiB.
    for (u64 i = 0; i < changed.size(); i += 997) changed[i] ^= 0x5A;
    Bytes moved = source;
    // 4000 bytes from 50000 are copied to 100, and bytes 1000..8999 are appended, so the target
    // grows to 106304 bytes.
    std::memcpy(moved.data() + 100, source.data() + 50000, 4000);
    moved.insert(moved.end(), source.begin() + 1000, source.begin() + 9000);
    // The first 40000 source bytes plus 30000 bytes of 0xEE give a 70000-byte target.
    Bytes repeated(source.begin(), source.begin() + 40000);
    repeated.insert(repeated.end(), 30000, 0xEE);
    const Case cases[] = {{"scattered changes", changed}, {"moved and grown", moved}, {"shrunk with a run", repeated}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write_file(tmp.path("a.bin"), source);
        write_file(tmp.path("b.bin"), c.target);
        // Each path is quoted for the shell.
        std::string cmd = "node '" + std::string(cli) + "' create '" + tmp.path("a.bin") + "' '" + tmp.path("b.bin") + "' '" +
                          tmp.path("p.bps") + "' > /dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        Bytes patch = read_bytes(tmp.path("p.bps"));
        Bytes out;
        ASSERT_EQ(apply(source, patch, &out, false), "");
        // Compared with == so that a failure does not print the whole vectors.
        EXPECT_TRUE(out == c.target);

        Bytes damaged = patch;
        // Flipping one bit in the middle must be caught by the patch CRC, with the image left
        // unchanged.
        damaged[damaged.size() / 2] ^= 0x01;
        EXPECT_EQ(apply(source, damaged, &out, false), "the patch file is damaged");
        EXPECT_TRUE(out == source);
        Bytes cut(patch.begin(), patch.end() - 3);
        // Cutting 3 bytes must be refused with some reason and must not touch the image.
        EXPECT_NE(apply(source, cut, &out, false), "");
        EXPECT_TRUE(out == source);
    }
}

}  // namespace
