// Languages of the host's texts. Every text shown to the player is written in English in the code
// and passed through lang_translate, which gives the Spanish or Italian text of the chosen language,
// or the English text itself.
#pragma once

#include "base/types.h"

// One entry of a language table: the English text and its translation, both UTF-8.
struct LangPair {
    const char* en;
    const char* text;
};

enum LangId : i32 {
    LANG_ENGLISH = 0,
    LANG_SPANISH = 1,
    LANG_ITALIAN = 2,
};

// The tables, searched in order (the first equal English text wins).
extern const LangPair LANG_TABLE_ES[];
extern const int LANG_TABLE_ES_COUNT;
extern const LangPair LANG_TABLE_IT[];
extern const int LANG_TABLE_IT_COUNT;

// Exactly "es" selects Spanish, exactly "it" Italian; anything else (null included) English.
void lang_set(const char* code);
// The language now chosen.
LangId lang_current();
// The translation of `english` in the chosen language (exact, byte-for-byte match), or `english`
// itself when there is none.
const char* lang_translate(const char* english);
// lang_set with the Language setting.
void lang_apply_setting();
