// The command line.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/settings/options.h"

namespace {

// Builds an argv whose first word is the program's name, as a real command line has. The pointers
// come from `words`, which outlives the parse call and is not changed after `argv` is filled; an
// insert after that point could move the strings and leave `argv` pointing at freed memory.
HostOptions parse(std::vector<std::string> words) {
    words.insert(words.begin(), "tillvale");
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    HostOptions o;
    host_options_parse(static_cast<int>(argv.size()), argv.data(), &o);
    return o;
}

// One command line and the ROM path it should end with.
struct RomCase {
    std::vector<std::string> words;
    const char* rom;
};

// A later bare word or `--game` value replaces an earlier one. The word after `--wav` is that
// option's value, so it is never taken as the ROM.
TEST(Options, TheLastRomWordOrGameWins) {
    const RomCase cases[] = {
        {{"a.sfc", "b.sfc"}, "b.sfc"},
        {{"--game", "a.sfc", "b.sfc"}, "b.sfc"},
        {{"b.sfc", "--game", "a.sfc"}, "a.sfc"},
        {{"--wav", "out.raw"}, ""},  // a value is never the ROM
    };
    // The case's first word is printed with a failure so the failing case can be told apart.
    for (const RomCase& c : cases) EXPECT_STREQ(parse(c.words).rom, c.rom) << c.words[0];
}

TEST(Options, ScaleIsTakenFromOneToSix) {
    EXPECT_EQ(parse({"--scale", "1"}).scale, 1);
    EXPECT_EQ(parse({"--scale", "6"}).scale, 6);
    // With no `--scale`, the field stays 0.
    EXPECT_EQ(parse({"--headless"}).scale, 0);
}

TEST(Options, FlagsAndValues) {
    const HostOptions o = parse({"--headless", "--dump-dir", "d", "--fullscreen", "--no-vsync", "--sprite-limits",
                                 "--no-launcher", "--mods", "--widescreen", "--wav", "w.raw", "--script", "s.txt"});
    EXPECT_EQ(o.headless, 1);
    EXPECT_STREQ(o.dump_dir, "d");
    // Six flags adding up to 6 shows that each one was set to 1.
    EXPECT_EQ(o.fullscreen + o.no_vsync + o.sprite_limits + o.no_launcher + o.mods + o.widescreen, 6);
    EXPECT_STREQ(o.wav, "w.raw");
    EXPECT_EQ(o.script_given, 1);
    EXPECT_STREQ(o.script, "s.txt");
}

// A wrong command line is an error naming the first wrong word; help and version are asked for.
TEST(Options, UnknownOptionsAndMissingValuesAreErrors) {
    // An empty expected error means the command line is accepted. The error names the first wrong
    // word even when later words are wrong too.
    const struct {
        std::vector<std::string> words;
        const char* error;
    } cases[] = {
        {{"--headless", "-x", "c.smc"}, "unknown option -x"},
        {{"--fullscreen", "--script"}, "--script needs a value"},
        {{"--scale"}, "--scale needs a value"},
        {{"--game", "--bogus"}, ""},  // a value may start with "-"
        {{"--bogus", "--wav"}, "unknown option --bogus"},
        {{"-", "a.sfc"}, "unknown option -"},
        {{"a.sfc"}, ""},
        // A value the option does not take.
        {{"--scale", "0"}, "--scale takes a whole number from 1 to 6, not 0"},
        {{"--scale", "7", "--bogus"}, "--scale takes a whole number from 1 to 6, not 7"},
        {{"--scale", "9"}, "--scale takes a whole number from 1 to 6, not 9"},
        {{"--scale", "abc"}, "--scale takes a whole number from 1 to 6, not abc"},
        {{"--scale", "3x"}, "--scale takes a whole number from 1 to 6, not 3x"},
        {{"--scale", ""}, "--scale takes a whole number from 1 to 6, not "},
        {{"--scale", "-2"}, "--scale takes a whole number from 1 to 6, not -2"},
        {{"--scale", "4", "--scale", "99999999999"}, "--scale takes a whole number from 1 to 6, not 99999999999"},
    };
    for (const auto& c : cases) EXPECT_STREQ(parse(c.words).error, c.error) << c.words[0];
    EXPECT_EQ(parse({"-h"}).help, 1);
    EXPECT_EQ(parse({"--help"}).help, 1);
    EXPECT_EQ(parse({"--version"}).version, 1);
    // A `--script` with no value is an error and does not count as a script given.
    EXPECT_EQ(parse({"--script"}).script_given, 0);
}

// A path too long for its buffer would be another path once cut: the command line is wrong.
TEST(Options, AnOverLongPathIsAnErrorNeverCut) {
    // The expected message fixes this length at 1024, one more than the 1023 characters a path may
    // have.
    const std::string long_path(HOST_PATH_MAX, 'a');
    const std::string too_long = " the path is too long (1024 characters, at most 1023)";
    for (const char* option : {"--game", "--script", "--dump-dir", "--wav"}) {
        const HostOptions o = parse({option, long_path});
        // The error is the option's name, a colon and the shared text. Each of the four paths
        // stays empty, so the too-long value is stored nowhere.
        EXPECT_EQ(std::string(o.error), option + (":" + too_long)) << option;
        EXPECT_STREQ(o.rom, "");
        EXPECT_STREQ(o.script, "");
        EXPECT_STREQ(o.dump_dir, "");
        EXPECT_STREQ(o.wav, "");
    }
    // A bare word that is too long is reported as "ROM". The earlier bare word it would have
    // replaced stays the ROM.
    const HostOptions bare = parse({"ok.sfc", long_path});
    EXPECT_EQ(std::string(bare.error), "ROM:" + too_long);
    EXPECT_STREQ(bare.rom, "ok.sfc");
    // One character under the limit leaves room for the terminator and is taken whole.
    const std::string fits(HOST_PATH_MAX - 1, 'b');
    const HostOptions taken = parse({fits});
    EXPECT_STREQ(taken.error, "");
    EXPECT_EQ(std::string(taken.rom), fits);
}

}  // namespace
