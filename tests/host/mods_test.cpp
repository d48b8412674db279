// Mods: finding and describing them, turning them on and off, and applying them in order.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/rom/crc32.h"
#include "host/rom/mods.h"
#include "host/settings/settings.h"
#include "tests/support/fixtures.h"
#include "tests/support/temp_files.h"

namespace {

using Bytes = std::vector<u8>;

// An IPS patch writing `data` at `offset`.
Bytes ips(u32 offset, const Bytes& data) {
    // The layout is the magic "PATCH", then one record (a 3-byte big-endian offset, a 2-byte
    // big-endian length, the data), then "EOF". Only the low 24 bits of the offset and the low 16
    // bits of the size are written.
    Bytes b;
    for (u8 c : {'P', 'A', 'T', 'C', 'H'}) b.push_back(c);
    for (u8 c : {u8(offset >> 16), u8(offset >> 8), u8(offset), u8(data.size() >> 8), u8(data.size())}) b.push_back(c);
    for (u8 c : data) b.push_back(c);
    for (u8 c : {'E', 'O', 'F'}) b.push_back(c);
    return b;
}

// A BPS patch that replaces the first byte of `source` with `value`.
Bytes bps_first_byte(const Bytes& source, u8 value) {
    Bytes target = source;
    target[0] = value;
    // This is the BPS variable-length number: 7 bits per byte, with the top bit marking the last
    // byte. Subtracting 1 after each non-final byte gives every value exactly one spelling; 128
    // becomes {0x00, 0x80}.
    auto number = [](Bytes* b, u64 v) {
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
    };
    auto le32 = [](Bytes* b, u32 v) {
        for (int i = 0; i < 4; ++i) b->push_back(u8(v >> (8 * i)));
    };
    Bytes b = {'B', 'P', 'S', '1'};
    number(&b, source.size());
    number(&b, target.size());
    // The metadata length is 0, so the actions follow at once.
    number(&b, 0);
    // Each action word is ((length - 1) << 2) | kind. Here ((1 - 1) << 2) | 1 = 1 means a target
    // read of one byte, and the value byte follows it.
    number(&b, 1);       // target read, 1 byte
    b.push_back(value);
    // Kind 0 copies source bytes at the current output position. (size - 2) encodes a length of
    // size - 1, so for the 64 KiB image the bytes 1..65535 come from the source unchanged.
    number(&b, ((source.size() - 2) << 2) | 0);  // source read of the rest
    // The footer holds the CRC-32 of the source, then of the target, then of every patch byte
    // before it, including the first two CRCs.
    le32(&b, crc32_compute(source.data(), source.size()));
    le32(&b, crc32_compute(target.data(), target.size()));
    le32(&b, crc32_compute(b.data(), b.size()));
    return b;
}

class ModsTest : public ::testing::Test {
protected:
    // The program folder and the settings folder are both the temporary directory. That places
    // mods/ and config.ini inside it, and the toggle test reads that config.ini.
    void SetUp() override {
        test_reset_process_state();
        host_set_program_folder(tmp.path().c_str());
        host_set_settings_folder(tmp.path().c_str());  // as a portable copy keeps them
        std::filesystem::create_directory(tmp.path("mods"));
    }
    void TearDown() override { test_reset_process_state(); }

    // Creates the folder under mods/ and returns it with a trailing '/' so callers can append a
    // file name.
    std::string mod_dir(const std::string& folder) {
        std::string dir = tmp.path("mods/" + folder);
        std::filesystem::create_directories(dir);
        return dir + "/";
    }

    // Applies the mods turned on to a copy of `image`.
    int apply(const Bytes& image, Bytes* out, std::string* error) {
        // mods_apply works in place on a malloc'd copy. Data and size are read back only after the
        // call, and the buffer is freed here.
        PatchImage img{static_cast<u8*>(std::malloc(image.size())), image.size()};
        std::memcpy(img.data, image.data(), image.size());
        char err[300];
        // The return value is the number of mods applied. The tests expect err to be an empty
        // string when nothing failed, and otherwise to hold one message.
        int n = mods_apply(&img, err, sizeof err);
        out->assign(img.data, img.data + img.size);
        std::free(img.data);
        *error = err;
        return n;
    }

    TempDir tmp;
    // 64 KiB of 0x11, so every byte a patch writes stands out.
    Bytes image = Bytes(64 * 1024, 0x11);
};

TEST_F(ModsTest, ScanFindsFoldersSortedWithTheirDescriptions) {
    // The parser skips a UTF-8 byte order mark, reads keys in any case, trims the spaces around
    // values, keeps reading after a "[info]" line, and takes "Yes" as a true header flag.
    write_file(mod_dir("beta") + "mod.ini", "\xEF\xBB\xBFname = Beta Mod\nAUTHOR= Ann \nversion=1.2\n[info]\ndescription = Blue skies\nheader = Yes\n");
    // Patch files are recognised by extension in any case: a.IPS and b.bps count, c.txt does not,
    // so Alpha has a patch_count of 2.
    write_file(mod_dir("Alpha") + "a.IPS", ips(0, {1}));
    write_file(mod_dir("Alpha") + "b.bps", Bytes{1});
    write_file(mod_dir("Alpha") + "c.txt", Bytes{1});
    mod_dir("gamma");
    // An empty folder such as gamma is still a mod. "semi;colon" is not listed, since ';'
    // separates names in the On setting; neither is the plain file mods/file.ips.
    mod_dir("semi;colon");
    write_file(tmp.path("mods/file.ips"), ips(0, {1}));  // a file, not a mod
    std::strcpy(host_settings.On, "gamma;Beta");

    // Three mods remain, ordered Alpha, beta, gamma. Alpha has no mod.ini, so its name falls back
    // to the folder name.
    ASSERT_EQ(mods_scan(), 3);
    EXPECT_STREQ(mods_get(0)->folder, "Alpha");
    EXPECT_STREQ(mods_get(0)->name, "Alpha");
    EXPECT_EQ(mods_get(0)->patch_count, 2);
    const ModInfo* beta = mods_get(1);
    EXPECT_STREQ(beta->name, "Beta Mod");
    EXPECT_STREQ(beta->author, "Ann");
    EXPECT_STREQ(beta->version, "1.2");
    EXPECT_STREQ(beta->description, "Blue skies");
    EXPECT_EQ(beta->header, 1);
    // Names in On are matched case-sensitively.
    EXPECT_EQ(beta->on, 0);           // "Beta" is not "beta"
    EXPECT_EQ(mods_get(2)->on, 1);
    EXPECT_EQ(mods_get(3), nullptr);
    EXPECT_EQ(mods_get(-1), nullptr);
}

TEST_F(ModsTest, ModIniRules) {
    struct Case {
        std::string text;
        std::function<bool(const ModInfo&)> holds;
    };
    // Each case starts from a ModInfo whose name is "folder". An empty name keeps that name or an
    // earlier one, while an empty author clears the author. The header flag accepts only "1" and
    // "TRUE" among these. Comment lines and lines without '=' are ignored. Versions are cut to 23
    // characters, and only the first '=' splits a line, with the '\r' removed. The last case has
    // no newline before "header", so all of it is one name line and the header stays 0.
    const Case cases[] = {
        {"name =\n", [](const ModInfo& m) { return std::strcmp(m.name, "folder") == 0; }},
        {"Name = X\nname = \n", [](const ModInfo& m) { return std::strcmp(m.name, "X") == 0; }},
        {"author = A\nauthor =\n", [](const ModInfo& m) { return m.author[0] == 0; }},
        {"header = 1\n", [](const ModInfo& m) { return m.header == 1; }},
        {"header = TRUE\n", [](const ModInfo& m) { return m.header == 1; }},
        {"header = on\n", [](const ModInfo& m) { return m.header == 0; }},
        {"header = 01\n", [](const ModInfo& m) { return m.header == 0; }},
        {"# name = no\n; name = no\nname no\n", [](const ModInfo& m) { return std::strcmp(m.name, "folder") == 0; }},
        {"version = " + std::string(100, 'v') + "\n", [](const ModInfo& m) { return std::strlen(m.version) == 23; }},
        {"description = a = b\r\n", [](const ModInfo& m) { return std::strcmp(m.description, "a = b") == 0; }},
        {"name = " + std::string(700, 'n') + "header = 1\n", [](const ModInfo& m) { return m.header == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ModInfo m{};
        std::strcpy(m.folder, "folder");
        std::strcpy(m.name, "folder");
        mod_ini_parse(c.text.data(), c.text.size(), &m);
        EXPECT_TRUE(c.holds(m));
    }
    // Rejected folder names are the dot entries, path separators, the ';' used in On, newlines and
    // the empty name.
    for (const char* bad : {".", "..", "a/b", "a\\b", "a;b", "a\nb", ""}) EXPECT_FALSE(mods_folder_name_ok(bad)) << bad;
    EXPECT_TRUE(mods_folder_name_ok("My Mod (v2)"));
}

TEST_F(ModsTest, ModsApplyInTheOrderTheyWereTurnedOn) {
    write_file(mod_dir("A") + "p.ips", ips(5, {0xAA}));
    write_file(mod_dir("B") + "p.ips", ips(5, {0xBB, 0xBB}));
    mod_dir("Empty");
    // Empty entries and folders that do not exist are skipped. The empty mod still counts, giving
    // 3 applied: B, A and Empty, in that order.
    std::strcpy(host_settings.On, "B;;Missing;A;Empty");
    Bytes out;
    std::string error;
    EXPECT_EQ(apply(image, &out, &error), 3);
    EXPECT_EQ(error, "");
    // B writes 0xBB at 5 and 6, then A rewrites 5 with 0xAA. Byte 6 keeps B's value.
    EXPECT_EQ(out[5], 0xAA);   // A came last
    EXPECT_EQ(out[6], 0xBB);
    // After applying, mods_started_on holds the On string as it was, and mods_changed reports
    // false while On still matches it.
    EXPECT_STREQ(mods_started_on, "B;;Missing;A;Empty");
    EXPECT_FALSE(mods_changed());
}

TEST_F(ModsTest, AFailingModLeavesNoTraceAndTheOthersStillApply) {
    write_file(mod_dir("Broken") + "mod.ini", "name = Broken Mod\n");
    write_file(mod_dir("Broken") + "1.ips", ips(1, {0x01}));
    write_file(mod_dir("Broken") + "2.IPS", Bytes{'P', 'A', 'T', 'C', 'H', 0, 0, 2, 0, 9, 1});
    write_file(mod_dir("Changer") + "x.ips", ips(0, {0x77}));
    // Changer rewrites byte 0 before Late runs, so the source CRC in Late's BPS no longer matches
    // and Late fails too. Only Changer and Fine count, and the error names the Broken mod by its
    // mod.ini name.
    write_file(mod_dir("Late") + "late.bps", bps_first_byte(image, 0x99));  // made for the unpatched image
    write_file(mod_dir("Fine") + "ok.ips", ips(3, {0x33}));
    std::strcpy(host_settings.On, "Broken;Changer;Late;Fine");
    Bytes out;
    std::string error;
    EXPECT_EQ(apply(image, &out, &error), 2);
    EXPECT_EQ(error, "Broken Mod: the patch ends too soon");  // only the first failure
    EXPECT_EQ(out[1], 0x11);
    EXPECT_EQ(out[0], 0x77);
    EXPECT_EQ(out[3], 0x33);

    // Alone, the BPS mod applies to the image it was made for.
    std::strcpy(host_settings.On, "Late");
    EXPECT_EQ(apply(image, &out, &error), 1);
    EXPECT_EQ(out[0], 0x99);
}

TEST_F(ModsTest, UnreadablePatchesAndTooSmallResultsFailTheMod) {
    // A folder whose name ends in .ips, an empty patch file and a patch that shrinks the image
    // each fail their mod. The image stays exactly as it was and the count is 0.
    mod_dir("Dir/folder.ips");
    write_file(mod_dir("EmptyPatch") + "e.ips", Bytes{});
    // The three bytes after "EOF" give the length 0x001000 = 4096, which the mod code refuses as
    // too small.
    Bytes cut = {'P', 'A', 'T', 'C', 'H', 'E', 'O', 'F', 0, 0x10, 0};  // cuts the image to 4 KiB
    write_file(mod_dir("Shrink") + "s.ips", cut);
    for (const char* mod : {"Dir", "EmptyPatch", "Shrink"}) {
        SCOPED_TRACE(mod);
        std::strcpy(host_settings.On, mod);
        Bytes out;
        std::string error;
        EXPECT_EQ(apply(image, &out, &error), 0);
        EXPECT_EQ(out, image);
        EXPECT_EQ(error, std::string(mod) + (std::strcmp(mod, "Shrink") == 0 ? ": the ROM would be too small"
                                                                              : ": a patch could not be read"));
    }
}

TEST_F(ModsTest, TogglingMovesAModToTheEndAndWritesTheSettings) {
    for (const char* m : {"A", "B", "C"}) mod_dir(m);
    // Turning A off removes it and also drops the empty entry, leaving "B;C". Turning it back on
    // appends it at the end, and the setting is written to config.ini at once.
    std::strcpy(host_settings.On, "A;B;;C");
    ASSERT_EQ(mods_scan(), 3);
    mods_toggle(0, false);
    EXPECT_STREQ(host_settings.On, "B;C");
    EXPECT_EQ(mods_get(0)->on, 0);
    mods_toggle(0, true);
    EXPECT_STREQ(host_settings.On, "B;C;A");
    EXPECT_EQ(mods_get(0)->on, 1);
    EXPECT_NE(read_text(tmp.path("config.ini")).find("On = B;C;A\n"), std::string::npos);
    EXPECT_TRUE(mods_changed());
    // An index with no mod changes neither the setting nor any flag.
    mods_toggle(7, true);  // no such mod: nothing
    EXPECT_STREQ(host_settings.On, "B;C;A");
}

}  // namespace
