// The command line.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/settings/options.h"

namespace {

HostOptions parse(std::vector<std::string> words) {
    words.insert(words.begin(), "tillvale");
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    HostOptions o;
    host_options_parse(static_cast<int>(argv.size()), argv.data(), &o);
    return o;
}

struct RomCase {
    std::vector<std::string> words;
    const char* rom;
};

TEST(Options, TheLastRomWordOrGameWins) {
    const RomCase cases[] = {
        {{"a.sfc", "b.sfc"}, "b.sfc"},
        {{"--game", "a.sfc", "b.sfc"}, "b.sfc"},
        {{"b.sfc", "--game", "a.sfc"}, "a.sfc"},
        {{"--wav", "out.raw"}, ""},  // a value is never the ROM
    };
    for (const RomCase& c : cases) EXPECT_STREQ(parse(c.words).rom, c.rom) << c.words[0];
}

TEST(Options, ScaleIsTakenOnlyFromOneToSix) {
    EXPECT_EQ(parse({"--scale", "4"}).scale, 4);
    EXPECT_EQ(parse({"--scale", "0"}).scale, 0);
    EXPECT_EQ(parse({"--scale", "7"}).scale, 0);
    EXPECT_EQ(parse({"--scale", "3x"}).scale, 0);
}

TEST(Options, FlagsAndValues) {
    const HostOptions o = parse({"--headless", "--dump-dir", "d", "--fullscreen", "--no-vsync", "--sprite-limits",
                                 "--no-launcher", "--mods", "--widescreen", "--wav", "w.raw", "--script", "s.txt"});
    EXPECT_EQ(o.headless, 1);
    EXPECT_STREQ(o.dump_dir, "d");
    EXPECT_EQ(o.fullscreen + o.no_vsync + o.sprite_limits + o.no_launcher + o.mods + o.widescreen, 6);
    EXPECT_STREQ(o.wav, "w.raw");
    EXPECT_EQ(o.script_given, 1);
    EXPECT_STREQ(o.script, "s.txt");
}

// A wrong command line is an error naming the first wrong word; help and version are asked for.
TEST(Options, UnknownOptionsAndMissingValuesAreErrors) {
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
    };
    for (const auto& c : cases) EXPECT_STREQ(parse(c.words).error, c.error) << c.words[0];
    EXPECT_EQ(parse({"-h"}).help, 1);
    EXPECT_EQ(parse({"--help"}).help, 1);
    EXPECT_EQ(parse({"--version"}).version, 1);
    EXPECT_EQ(parse({"--script"}).script_given, 0);
}

TEST(Options, AnOverLongPathIsRefusedNotCut) {
    const std::string long_path(HOST_PATH_MAX, 'a');
    EXPECT_STREQ(parse({"ok.sfc", long_path}).rom, "ok.sfc");
    EXPECT_STREQ(parse({"--dump-dir", long_path}).dump_dir, "");
    const HostOptions s = parse({"--script", long_path});
    EXPECT_EQ(s.script_given, 1);  // given but unusable: start-up reports it cannot be opened
    EXPECT_STREQ(s.script, "");
    const std::string fits(HOST_PATH_MAX - 1, 'b');
    EXPECT_EQ(std::string(parse({fits}).rom), fits);
}

}  // namespace
