// Languages and the status line.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/lang.h"
#include "host/settings/settings.h"
#include "host/status.h"
#include "tests/support/fixtures.h"

namespace {

class LangTest : public ::testing::Test {
protected:
    // Resetting in both SetUp and TearDown keeps the chosen language, the settings and the status
    // line of one test from reaching the next one.
    void SetUp() override { test_reset_process_state(); }
    void TearDown() override { test_reset_process_state(); }
};

// The printf conversions of a text, in order ("%d", "%u", "%s").
std::vector<std::string> placeholders(const char* text) {
    // Each '%' records itself plus the character after it, so "Slot %d is %s" gives {"%d", "%s"};
    // "%%" counts as one entry, and a '%' at the very end records "%" plus the terminator.
    std::vector<std::string> out;
    for (const char* p = text; *p != 0; ++p) {
        if (*p != '%') continue;
        ++p;
        out.emplace_back(std::string("%") + *p);
        // The loop's ++p would step past the terminator after a trailing '%', so the loop stops
        // here once the recorded character was the end of the string.
        if (*p == 0) break;
    }
    return out;
}

// Decodes UTF-8; false for a broken sequence.
bool decode_utf8(const char* text, std::vector<u32>* out) {
    const auto* p = reinterpret_cast<const u8*>(text);
    while (*p != 0) {
        u32 c = *p;
        // The lead byte decides how many continuation bytes follow: below 0x80 none, 110xxxxx one,
        // 1110xxxx two; any other lead, such as a stray continuation byte or a four-byte lead, is
        // refused, so only code points up to U+FFFF pass.
        int more = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : -1;
        if (more < 0) return false;
        if (more > 0) c &= more == 1 ? 0x1F : 0x0F;
        ++p;
        for (int i = 0; i < more; ++i, ++p) {
            // The terminating 0 also fails this test, so a sequence cut off by the end of the
            // string returns false before anything past it is read.
            if ((*p & 0xC0) != 0x80) return false;
            c = (c << 6) | (*p & 0x3F);
        }
        out->push_back(c);
    }
    return true;
}

// What the host's fonts draw: printable ASCII, Latin-1 without the soft hyphen, and four symbols.
bool font_draws(u32 c) {
    // Besides the soft hyphen (0xAD), code point 0xA6 is also left out of the Latin-1 range, and
    // only four code points above 0xFF are accepted.
    return (c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0xFF && c != 0xAD && c != 0xA6) || c == 0x2194 ||
           c == 0x2665 || c == 0x25B6 || c == 0x25BC;
}

TEST_F(LangTest, TablesCoverTheSameKeysInTheSameOrder) {
    // Pinning both counts makes an entry added to one table but not the other fail here, before
    // the key-by-key walk.
    ASSERT_EQ(LANG_TABLE_ES_COUNT, 371);
    ASSERT_EQ(LANG_TABLE_IT_COUNT, 369);
    // The Italian keys are the Spanish ones without "Video" and "Corra".
    int it = 0;
    for (int es = 0; es < LANG_TABLE_ES_COUNT; ++es) {
        const char* key = LANG_TABLE_ES[es].en;
        if (std::strcmp(key, "Video") == 0 || std::strcmp(key, "Corra") == 0) continue;
        // Stops the test before the Italian table is indexed past its end when the Spanish table
        // has more shared keys.
        ASSERT_LT(it, LANG_TABLE_IT_COUNT);
        EXPECT_STREQ(LANG_TABLE_IT[it].en, key) << "Italian entry " << it;
        ++it;
    }
    EXPECT_EQ(it, LANG_TABLE_IT_COUNT);
}

TEST_F(LangTest, EveryTranslationKeepsItsPlaceholdersAndIsDrawable) {
    using Table = std::pair<const LangPair*, int>;
    for (const auto& [table, count] : {Table{LANG_TABLE_ES, LANG_TABLE_ES_COUNT}, Table{LANG_TABLE_IT, LANG_TABLE_IT_COUNT}}) {
        for (int i = 0; i < count; ++i) {
            const LangPair& p = table[i];
            SCOPED_TRACE(p.en);
            // A translation must keep the same printf conversions in the same order, so the
            // caller's arguments still fit. For example, "%s, %s %u, Year %u" and "%s, %s %u, anno
            // %u" both give {%s, %s, %u, %u}.
            EXPECT_EQ(placeholders(p.text), placeholders(p.en));
            EXPECT_NE(p.text[0], 0);
            std::vector<u32> cps;
            // This is an ASSERT because after a broken sequence cps holds only a prefix, and the
            // drawability checks below would mean nothing.
            ASSERT_TRUE(decode_utf8(p.text, &cps));
            for (u32 c : cps) EXPECT_TRUE(font_draws(c)) << "U+" << std::hex << c;
        }
    }
}

TEST_F(LangTest, LookupFollowsTheChosenLanguage) {
    struct Case {
        const char* code;
        const char* english;
        const char* expected;
    };
    // Lookup is an exact, case-sensitive match on the English text. A key missing from the chosen
    // table, an unknown code such as "ES", "en" or "" all give the English text back unchanged.
    const Case cases[] = {
        {"es", "Fast text", "Texto rápido"},
        {"it", "Fast text", "Testo veloce"},
        {"es", "State saved in slot %d.", "Estado guardado en la ranura %d."},
        {"it", "Slot %d is empty.", "Lo slot %d è vuoto."},
        {"es", "NATIVE EDITION", "EDICIÓN NATIVA"},
        {"it", "%s, %s %u, Year %u", "%s, %s %u, anno %u"},
        {"es", "Gamepad connected:", "Mando conectado:"},
        {"it", "Yes", "Sì"},
        {"es", "(empty)", "(vacío)"},     // the first of its two entries wins
        {"es", "Crop Festival", "Fiesta de la Cosecha"},
        {"es", "Video", "Vídeo"},
        {"it", "Video", "Video"},        // not in the Italian table
        {"es", "TURNIP SEEDS", "TURNIP SEEDS"},  // no pair: the text itself
        {"es", "fast text", "fast text"},        // exact match only
        {"ES", "Fast text", "Fast text"},
        {"en", "Fast text", "Fast text"},
        {"", "Fast text", "Fast text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + ": " + c.english);
        lang_set(c.code);
        EXPECT_STREQ(lang_translate(c.english), c.expected);
    }
    // A null code selects English.
    lang_set(nullptr);
    EXPECT_EQ(lang_current(), LANG_ENGLISH);
    // lang_apply_setting takes the language code from host_settings.Language, so writing "it"
    // there and applying it selects Italian.
    std::strcpy(host_settings.Language, "it");
    lang_apply_setting();
    EXPECT_EQ(lang_current(), LANG_ITALIAN);
}

TEST_F(LangTest, StatusLineKeepsTheLatestMessageForItsTime) {
    host_status_show_at("first", 1000);
    EXPECT_TRUE(host_status_visible(1000));
    // A new message replaces the text and restarts its time window. Shown at 2000, it is visible
    // at 4499 and gone at 4500, a window of 2500.
    host_status_show_at("second", 2000);
    EXPECT_STREQ(host_status.text, "second");
    EXPECT_TRUE(host_status_visible(4499));
    EXPECT_FALSE(host_status_visible(4500));
    EXPECT_STREQ(host_status.text, "second");  // kept after it expires, just not shown

    std::string long_text(200, 'x');
    host_status_show_at(long_text.c_str(), 0);
    // A 200-byte text is cut to its first 159 bytes.
    EXPECT_EQ(std::strlen(host_status.text), 159u);
    // A cut never splits a character: 158 ASCII bytes, then a two-byte letter across the limit.
    std::string accented = std::string(158, 'a') + "é and more";
    host_status_show_at(accented.c_str(), 0);
    // The cut falls back to a character boundary: 158 'a' plus the two-byte "é" would need 160
    // bytes, so the whole letter is dropped and 158 bytes remain.
    EXPECT_EQ(std::string(host_status.text), std::string(158, 'a'));
}

}  // namespace
